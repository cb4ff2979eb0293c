#pragma once

#include <string>
#include <string_view>

namespace kv::emu::snapshot {

// The snapshot's file name: the low byte of each character of the model name
// and then the application name in "%x" form, up to the first character whose
// low byte is zero, followed by ".tmp". Only hex digits and ".tmp", so any
// application name gives a plain file name.
std::string BuildSnapshotFileName(std::u16string_view model, std::u16string_view application);

}  // namespace kv::emu::snapshot
