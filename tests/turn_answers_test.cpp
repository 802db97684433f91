// The tables of prepared answers: which entry a code reaches.

#include "texts/turn_answers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(AnswerTable, GivesEachCodeItsAnswerAndEveryOtherCodeTheFirstPastThem) {
  // Codes -1, 0 and 1 have entries 0 to 2; entry 3 is built by calling the rule with 2.
  const texts::AnswerTable<3> answers(
      -1,
      [](std::int32_t code) {
        const std::string text = "answer " + std::to_string(code) + "\n";
        return console::PreparedText::joined({text});
      },
      "> ");
  EXPECT_EQ(answers.alone(-1).view(), "answer -1\n");
  EXPECT_EQ(answers.alone(1).view(), "answer 1\n");
  EXPECT_EQ(answers.then_prompt(0).view(), "answer 0\n> ");
  // Less the lowest code, -2 gives -1, which wraps to a huge unsigned index, and 3 gives 4;
  // neither is below 3, so both reach entry 3.
  for (const std::int32_t other : {2, 3, -2, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(answers.then_prompt(other).view(), "answer 2\n> ") << other;
  }
}

}  // namespace
