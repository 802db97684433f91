#pragma once

// Where a dialogue's bytes come from and go to: the operating system's
// standard input and output in the programs, strings in tests.

#include <cstddef>
#include <span>

namespace console {

struct ReadResult {
  enum class Status { data, end, error };
  Status status;
  std::size_t count;  // bytes stored, when status is data (never 0 then)
};

// A stream is used through these faces and never destroyed through them:
// their destructors are protected and not virtual, so that no deleting
// destructor, and no operator delete with it, comes into the programs.
class ByteSource {
 public:
  // Blocks until at least one byte, the end or an error is there.
  virtual ReadResult read_some(std::span<char> into) = 0;

 protected:
  ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;
  ~ByteSource() = default;
};

class ByteSink {
 public:
  // Writes every byte or reports failure.
  virtual bool write_all(std::span<const char> bytes) = 0;

 protected:
  ByteSink() = default;
  ByteSink(const ByteSink&) = default;
  ByteSink& operator=(const ByteSink&) = default;
  ~ByteSink() = default;
};

}  // namespace console
