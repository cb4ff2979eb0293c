#pragma once

#include <memory>

class QMimeData;

namespace kv::platform::clipboard {

// Replaces everything on the system clipboard with `data`, in all of its
// formats. True when the clipboard took it; false, with the clipboard as it
// was, when there is no clipboard to reach (no GUI application) or the
// system refused to make this program the clipboard's owner.
bool PutMimeData(std::unique_ptr<QMimeData> data);

}  // namespace kv::platform::clipboard
