#pragma once

// Bytes that end right before a page that may not be read or written, so
// that a read or a write one byte past them stops the process: where the
// system has mmap and mprotect (GUARD_PAGES defined).

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

#define GUARD_PAGES 1

namespace test_support {

// Pages of bytes followed by one that may not be touched.
class GuardedPages {
 public:
  explicit GuardedPages(std::size_t bytes = 1)
      : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        size_((bytes + page_ - 1) / page_ * page_),
        pages_(static_cast<char*>(mmap(nullptr, size_ + page_, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    if (pages_ == MAP_FAILED || mprotect(pages_ + size_, page_, PROT_NONE) != 0) {
      std::abort();
    }
  }
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;
  ~GuardedPages() { munmap(pages_, size_ + page_); }

  // The bytes that may be touched.
  std::size_t size() const { return size_; }
  // The last `count` of them, right before the guard.
  char* last(std::size_t count) { return pages_ + size_ - count; }
  // `bytes` put right before the guard.
  const char* ending_with(std::string_view bytes) {
    char* const start = last(bytes.size());
    bytes.copy(start, bytes.size());
    return start;
  }

 private:
  std::size_t page_;
  std::size_t size_;
  char* pages_;
};

}  // namespace test_support
#endif
