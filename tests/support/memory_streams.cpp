#include "support/memory_streams.h"

#include <algorithm>

namespace test_support {

ReadResult StringSource::read_some(std::span<char> into) {
  ++reads_;
  if (rest_.empty()) {
    return {ReadResult::Status::end, 0};
  }
  const std::size_t count = rest_.copy(into.data(), std::min(into.size(), chunk_));
  rest_.remove_prefix(count);
  return {ReadResult::Status::data, count};
}

bool StringSink::write_all(std::span<const char> bytes) {
  ++writes_;
  // Subtracting avoids a sum that could wrap. With limit 10 and 8 bytes held, a write of 3 is
  // refused whole.
  if (bytes.size() > limit_ - std::min(limit_, text_.size())) {
    return false;
  }
  text_.append(bytes.data(), bytes.size());
  return true;
}

Transcript run_in_memory(Dialogue dialogue, std::string_view input, std::size_t chunk) {
  return run_in_memory(items::ItemDialogue(dialogue), input, chunk);
}

Transcript run_in_memory(const console::Conversation& conversation, std::string_view input,
                         std::size_t chunk) {
  StringSource source(input, chunk);
  StringSink sink;
  const int status = console::run_conversation(conversation, source, sink);
  return {sink.text(), status};
}

}  // namespace test_support
