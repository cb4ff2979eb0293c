// Placeholder until the decoder over the firmware's font tables is written:
// replace this file's body, keep the declaration in DisplayText.h.
#include "DisplayText.h"

namespace calcrun {

std::optional<std::string> DecodeDisplayText(const emu::U8Control::Vram&) { return std::nullopt; }

}  // namespace calcrun
