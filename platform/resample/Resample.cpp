#include "platform/resample/Resample.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/programdir/ProgramDirectory.h"

namespace kv::platform::resample {
namespace {

using ResampleFunction = int (*)(const unsigned char*, int, int, int, unsigned char*, int, int, int,
                                 int, int);

constexpr const char* kModuleName = "libkv_resample.so";

// A program of the build tree may load the build's module; an installed one
// never reaches into a build folder, which may no longer be what was built.
bool InBuildTree(const std::string& folder) {
    const std::string tree = KV_BUILD_TREE;
    return folder.compare(0, tree.size(), tree) == 0 &&
           (folder.size() == tree.size() || folder[tree.size()] == '/');
}

// The module beside the program, or where the build put it. Loaded once and
// kept for the life of the process.
ResampleFunction LoadResampler() {
    std::string error;
    const std::string programFolder = platform::programdir::ProgramDirectory();
    const std::string buildFolder = InBuildTree(programFolder) ? KV_RESAMPLE_BUILD_DIR : "";
    for (const std::string& folder : {programFolder, buildFolder}) {
        if (folder.empty()) continue;
        void* module = dlopen((folder + "/" + kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            if (error.empty()) error = dlerror();
            continue;
        }
        if (auto* f = reinterpret_cast<ResampleFunction>(dlsym(module, "kv_resample"))) return f;
        error = dlerror();
        dlclose(module);
    }
    if (error.empty()) error = "the program's folder is unknown";
    std::fprintf(stderr, "pictures cannot be resized: %s\n", error.c_str());
    return nullptr;
}

ResampleFunction Resampler() {
    static std::once_flag once;
    static ResampleFunction resampler = nullptr;
    std::call_once(once, [] { resampler = LoadResampler(); });
    return resampler;
}

}  // namespace

bool Resample(const PixelRows& from, const MutablePixelRows& to, int channels,
              Resampling resampling) {
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return false;
    if (channels < 1 || channels > 4) return false;
    if (from.width == to.width && from.height == to.height) {
        // What the resampler gives at an unchanged size, without loading
        // OpenCV and its libraries (some 5 MB) for it: the window at its
        // usual size resizes nothing else.
        const size_t rowBytes = static_cast<size_t>(from.width) * static_cast<size_t>(channels);
        for (int row = 0; row < from.height; ++row) {
            std::memmove(to.bits + static_cast<ptrdiff_t>(row) * to.bytesPerLine,
                         from.bits + static_cast<ptrdiff_t>(row) * from.bytesPerLine, rowBytes);
        }
        return true;
    }
    const ResampleFunction resample = Resampler();
    if (resample == nullptr) return false;
    return resample(from.bits, from.width, from.height, from.bytesPerLine, to.bits, to.width,
                    to.height, to.bytesPerLine, channels,
                    resampling == Resampling::kBilinear ? 0 : 1) == 1;
}

}  // namespace kv::platform::resample
