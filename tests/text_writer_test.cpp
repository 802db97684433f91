// The writer on its own: what reaches the sink, and in what pieces.

#include "console/text_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/prepared_text.h"
#include "support/memory_streams.h"

namespace {

// Prepared texts are copied a whole block at a time; only their own bytes
// may count, at every place in the buffer, near its end and after a flush.
TEST(TextWriter, WritesExactlyThePreparedBytesWhereverTheBufferStands) {
  testing_support::StringSink sink;
  std::string expected;
  {
    console::TextWriter writer(sink);
    for (std::size_t size = 0; expected.size() < 3 * console::TextWriter::capacity; ++size) {
      const std::string bytes(size % (console::TextWriter::block + 40),
                              static_cast<char>('a' + size % 26));
      const console::PreparedText text = console::PreparedText::joined({bytes});
      writer.write(text);
      expected += bytes;
    }
    ASSERT_TRUE(writer.flush());
  }
  EXPECT_GT(sink.writes(), 2U);
  ASSERT_EQ(sink.text().size(), expected.size());
  EXPECT_TRUE(sink.text() == expected);
}

// A caller's own blocks: the room is after all that came before, made by
// a flush where the buffer lacks it, and only what the caller says it
// wrote counts.
TEST(TextWriter, GivesRoomAfterTheTextSoFarAndCountsOnlyWhatWasWritten) {
  testing_support::StringSink sink;
  std::string expected;
  {
    console::TextWriter writer(sink);
    for (std::size_t turn = 0; expected.size() < 3 * console::TextWriter::capacity; ++turn) {
      writer.write("<");
      char* const room = writer.room_for(4096);
      const std::string bytes(turn % 4096, static_cast<char>('a' + turn % 26));
      std::fill_n(room, 4096, '#');
      std::copy(bytes.begin(), bytes.end(), room);
      writer.wrote(bytes.size());
      expected += "<" + bytes;
    }
    ASSERT_TRUE(writer.flush());
  }
  EXPECT_GT(sink.writes(), 2U);
  ASSERT_EQ(sink.text().size(), expected.size());
  EXPECT_TRUE(sink.text() == expected);
}

}  // namespace
