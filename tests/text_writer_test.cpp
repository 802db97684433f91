// The writer on its own: what reaches the sink, and in what pieces.

#include "console/text_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "console/prepared_text.h"
#include "support/memory_streams.h"

namespace {

// Prepared texts are copied a whole block at a time; only their own bytes
// may count, at every place in the buffer, near its end and after a flush.
TEST(TextWriter, WritesExactlyThePreparedBytesWhereverTheBufferStands) {
  test_support::StringSink sink;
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
  test_support::StringSink sink;
  std::string expected;
  {
    console::TextWriter writer(sink);
    for (std::size_t turn = 0; expected.size() < 3 * console::TextWriter::capacity; ++turn) {
      writer.write("<");
      const std::size_t blocks = 1 + turn % 50;
      char* const room = writer.room_for_blocks(blocks);
      const std::string bytes(turn % (blocks * console::TextWriter::block),
                              static_cast<char>('a' + turn % 26));
      std::fill_n(room, blocks * console::TextWriter::block, '#');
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

// Room for whole blocks near the end of the buffer: a writer filled to
// every count of free bytes up to a few blocks flushes before it gives
// room for blocks exactly where they do not all fit in what is free.
TEST(TextWriter, RoomForBlocksFlushesExactlyWhereTheyDoNotFit) {
  constexpr std::size_t block = console::TextWriter::block;
  for (std::size_t free = 0; free <= 4 * block; ++free) {
    for (std::size_t blocks = 1; blocks <= 3; ++blocks) {
      test_support::StringSink sink;
      const auto writer = std::make_unique<console::TextWriter>(sink);
      writer->write(std::string(console::TextWriter::capacity - free, 'x'));
      writer->room_for_blocks(blocks);
      EXPECT_EQ(sink.writes() > 0, free < blocks * block)
          << blocks << " blocks with " << free << " bytes free";
    }
  }
}

}  // namespace
