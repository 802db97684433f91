#include <cstddef>
#include <cstdint>

#include "rainfind/rainfind.h"
#include "support/expected_text.h"
#include "support/plain_models.h"
#include "texts/texts.h"
#include "transcript_check.h"
#include "turns/paths.h"

namespace {

// A name prompt, M amount prompt, B bad value, K Korea, N Naizria, U USA,
// J Japan.
const fuzzing::DialogueRules rules{
    .dialogue =
        [](items::ItemReader& in, console::TextWriter& out) {
          rainfind::run_dialogue(in, out, turns::settled_path(turns::fastest));
        },
    // Each path reading by its lanes at every turn it may.
    .dialogue_by_path = rainfind::run_dialogue,
    .pacing = test_support::ReadPacing::every_turn,
    .tokens =
        {
            {'A', std::string(texts::name_prompt)},
            {'M', std::string(texts::amount_prompt)},
            {'B', std::string(texts::bad_value)},
            {'K', test_support::expected::country("Korea")},
            {'N', test_support::expected::country("Naizria")},
            {'U', test_support::expected::country("USA")},
            {'J', test_support::expected::country("Japan")},
        },
    // A bad amount is asked again; a turn lists the countries of one continent in table order,
    // or reports the word; only the turn of a word beginning with "$" (never a name) ends.
    .grammar = "A(M(BM)*(B|K?J?|N|U)A)*(M(BM)*B?)?",
    .waiting_letters = "AM",
    .model = test_support::rainfind_model,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::check_dialogue(rules, data, size);
  return 0;
}
