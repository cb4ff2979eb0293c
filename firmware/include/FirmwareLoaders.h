// The ten routines that write the firmware image into the simulator's code
// memory. Each makes one WriteCodeMemory call per piece (1 to 16 bytes within
// one 16-byte line), in a fixed order, and nothing else; no byte is written
// by two of them, so their order does not matter to the result. Their sources
// are generated from the image at build time.
#pragma once

namespace kv::firmware {

void LoadFirmwarePart1();
void LoadFirmwarePart2();
void LoadFirmwarePart3();
void LoadFirmwarePart4();
void LoadFirmwarePart5();
void LoadFirmwarePart6();
void LoadFirmwarePart7();
void LoadFirmwarePart8();
void LoadFirmwarePart9();
void LoadFirmwarePart10();

}  // namespace kv::firmware
