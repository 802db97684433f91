// The writer on its own: what reaches the sink, and in what pieces.

#include "console/text_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "console/prepared_text.h"
#include "support/guarded_pages.h"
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

#if defined(GUARD_PAGES)
// Fills a writer whose buffer ends right before the guard to every count
// of free bytes up to a few blocks, then copies whole blocks into the room
// it gives for them: exits with 0 unless a copy touches the guard.
[[noreturn]] void copy_blocks_before_the_guard() {
  constexpr std::size_t block = console::TextWriter::block;
  testing_support::GuardedPages page(sizeof(console::TextWriter));
  testing_support::StringSink sink;
  for (std::size_t free = 0; free <= 4 * block; ++free) {
    for (std::size_t blocks = 1; blocks <= 3; ++blocks) {
      auto* const writer = new (page.last(sizeof(console::TextWriter))) console::TextWriter(sink);
      const std::string before(console::TextWriter::capacity - free, 'x');
      writer->write(before);
      char* const room = writer->room_for_blocks(blocks);
      std::fill_n(room, blocks * block, '#');
      writer->wrote(blocks * block);
      writer->~TextWriter();
    }
  }
  std::_Exit(0);
}
#endif

TEST(TextWriter, RoomForBlocksHoldsThemWholeAtTheEndOfTheBuffer) {
#if defined(GUARD_PAGES)
  EXPECT_EXIT(copy_blocks_before_the_guard(), ::testing::ExitedWithCode(0), "")
      << "a block was copied past the writer's buffer";
#else
  GTEST_SKIP() << "a page that may not be written takes mmap and mprotect, which this system lacks";
#endif
}

}  // namespace
