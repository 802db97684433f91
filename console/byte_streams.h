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

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Blocks until at least one byte, the end or an error is there.
  virtual ReadResult read_some(std::span<char> into) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes every byte or reports failure.
  virtual bool write_all(std::span<const char> bytes) = 0;
};

}  // namespace console
