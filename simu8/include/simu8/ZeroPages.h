// Large tables that stay mostly zero should cost memory (and the time of a
// page fault) only for the pages that come to hold something else.
#pragma once

#include <cstddef>

namespace kv::simu8 {

// A block of fresh zero pages: the kernel backs a page only once it is
// written, so a table made here costs nothing for the pages left zero.
class ZeroPages {
  public:
    explicit ZeroPages(std::size_t bytes);  // throws std::bad_alloc
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    void* data() const { return first_; }
    std::size_t size() const { return bytes_; }
    // Makes the block `bytes` long; the bytes it had keep their values, the
    // new ones are zero. The block may move.
    void grow(std::size_t bytes);

  private:
    void* first_;
    std::size_t bytes_;
};

// Sets `bytes` bytes at `first` to zero. The whole pages among them go back
// to the kernel, which reads them as zero without backing them with memory
// until they are next written; the partial pages at either end are cleared.
// For private anonymous memory only (the heap, ZeroPages).
void clearToZeroPages(void* first, std::size_t bytes);

}  // namespace kv::simu8
