/*
 * Hands buffered bytes to the sink, ahead of any text that overflows the buffer.
 */
#include "console/text_writer.h"

namespace console {

bool TextWriter::flush() {
  if (used_ > 0 && !failed_) {
    failed_ = !sink_.write_all({buffer_.data(), used_});
  }
  used_ = 0;
  return !failed_;
}

void TextWriter::write_through(std::string_view text) {
  if (!flush()) {
    return;
  }
  if (text.size() < capacity) {
    // With used_ now 0, this copies and cannot recurse.
    write(text);
  } else {
    failed_ = !sink_.write_all(text);
  }
}

}  // namespace console
