#include <cstddef>
#include <cstdint>

#include "rainsum/rainsum.h"
#include "support/expected_text.h"
#include "support/plain_models.h"
#include "texts/texts.h"
#include "transcript_check.h"

namespace {

// P prompt, N no such continent, Z total 0.00, R any other total.
const fuzzing::DialogueRules rules{
    .dialogue = rainsum::run_dialogue,
    .dialogue_by_path = nullptr,
    .pacing = test_support::ReadPacing::as_the_path_pays,
    .tokens =
        {
            {'P', std::string(texts::name_prompt)},
            {'N', std::string(texts::no_such_continent)},
            {'Z', test_support::expected::rainfall("    0.00")},
            {'R', test_support::expected::rainfall(" 3125.40")},
            {'R', test_support::expected::rainfall("  675.90")},
            {'R', test_support::expected::rainfall(" 1230.40")},
        },
    // Only the turn of a word beginning with "$" ends, and that word is never a name.
    .grammar = "P((NZ|Z|R)P)*(NZ)?",
    .waiting_letters = "P",
    .model = test_support::rainsum_model,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::check_dialogue(rules, data, size);
  return 0;
}
