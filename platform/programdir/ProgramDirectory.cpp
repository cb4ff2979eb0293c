/*
 * Resolves Linux's /proc/self/exe link and cuts the path before its last slash.
 */
#include "platform/programdir/ProgramDirectory.h"

#include <unistd.h>

namespace kv::platform::programdir {

std::string ProgramDirectory() {
    char buffer[4096];
    // readlink writes no terminator, so the string takes its length from n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

}  // namespace kv::platform::programdir
