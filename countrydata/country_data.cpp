#include "countrydata/country_data.h"

namespace countrydata {

std::int32_t find_continent(std::string_view word) {
  for (std::int32_t code = 0; code < CONTINENT_COUNT; ++code) {
    if (word == name_of(ContinentNames[static_cast<std::size_t>(code)])) {
      return code;
    }
  }
  return NO_CONTINENT;
}

}  // namespace countrydata
