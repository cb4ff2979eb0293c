#include "calcrest_t2/src/FaceData.h"

// The picture that the face generator wrote, taken into the library as
// read-only data; CALCREST_FACE_FILE names the file.
asm(R"(
    .pushsection .rodata.calcrest_face, "a"
    .balign 16
    .hidden calcrest_face_begin
    .globl calcrest_face_begin
calcrest_face_begin:
    .incbin ")" CALCREST_FACE_FILE R"("
    .hidden calcrest_face_end
    .globl calcrest_face_end
calcrest_face_end:
    .byte 0
    .popsection
)");

extern "C" const uint8_t calcrest_face_begin[];
extern "C" const uint8_t calcrest_face_end[];

namespace kv::calcrest {

std::span<const uint8_t> EmbeddedFace() {
    return {calcrest_face_begin, static_cast<std::size_t>(calcrest_face_end - calcrest_face_begin)};
}

}  // namespace kv::calcrest
