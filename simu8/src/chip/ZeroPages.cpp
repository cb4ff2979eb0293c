/*
 * Gets zeroed memory straight from the kernel with mmap, enlarges it with mremap and hands whole
 * pages back with madvise. A block of size 0 still maps one byte, because mmap refuses an empty
 * length.
 */
#include "simu8/ZeroPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace kv::simu8 {

ZeroPages::ZeroPages(std::size_t bytes) : bytes_(bytes) {
    first_ = mmap(nullptr, bytes_ ? bytes_ : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                  -1, 0);
    if (first_ == MAP_FAILED) throw std::bad_alloc();
}

ZeroPages::~ZeroPages() { munmap(first_, bytes_ ? bytes_ : 1); }

void ZeroPages::grow(std::size_t bytes) {
    if (bytes <= bytes_) return;
    // The pages move with their contents; the new ones are fresh.
    void* moved = mremap(first_, bytes_ ? bytes_ : 1, bytes, MREMAP_MAYMOVE);
    // Thrown before the members change, so the old block stays valid and owned.
    if (moved == MAP_FAILED) throw std::bad_alloc();
    first_ = moved;
    bytes_ = bytes;
}

void clearToZeroPages(void* first, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    const auto end = start + bytes;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // With 4 KB pages, 0x3000 bytes at 0x1010 give whole pages from 0x2000 to 0x4000.
    const std::uintptr_t wholeFirst = (start + page - 1) & ~(page - 1);
    const std::uintptr_t wholeEnd = end & ~(page - 1);
    // MADV_DONTNEED on private anonymous memory: the next read finds zeros.
    if (wholeFirst < wholeEnd &&
        madvise(reinterpret_cast<void*>(wholeFirst), wholeEnd - wholeFirst, MADV_DONTNEED) == 0) {
        std::memset(first, 0, wholeFirst - start);
        std::memset(reinterpret_cast<void*>(wholeEnd), 0, end - wholeEnd);
    } else {
        // Taken when the range holds no whole page or the kernel refuses the advice.
        std::memset(first, 0, bytes);
    }
}

}  // namespace kv::simu8
