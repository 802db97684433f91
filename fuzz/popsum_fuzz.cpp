#include <cstddef>
#include <cstdint>

#include "popsum/popsum.h"
#include "support/expected_text.h"
#include "support/plain_models.h"
#include "texts/texts.h"
#include "transcript_check.h"

namespace {

// P prompt, B bad item, N no such continent, Z total 0.00, R any other total.
const fuzzing::DialogueRules rules{
    .dialogue = popsum::run_dialogue,
    .dialogue_by_path = nullptr,
    .pacing = test_support::ReadPacing::as_the_path_pays,
    .tokens =
        {
            {'P', std::string(texts::code_prompt)},
            {'B', std::string(texts::bad_value)},
            {'N', std::string(texts::no_such_continent)},
            {'Z', test_support::expected::population("    0.00")},
            {'R', test_support::expected::population("  148.00")},
            {'R', test_support::expected::population("    6.70")},
            {'R', test_support::expected::population("  203.40")},
        },
    // Negative codes and bad items ask again; a code of 0 or more ends.
    .grammar = "P((B|NZ|Z)P)*(Z|R)?",
    .waiting_letters = "P",
    .model = test_support::popsum_model,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::check_dialogue(rules, data, size);
  return 0;
}
