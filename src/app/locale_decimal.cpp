#include "app/locale_decimal.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace quorvel {

// A locale object of its own, so that no setlocale changes how the program formats a number.
bool LocaleWritesDecimalComma() {
  const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0))
    return false;  // a locale that is not installed: the C library's own, with its point
  const char* point = ::nl_langinfo_l(RADIXCHAR, numeric);
  const bool comma = point != nullptr && std::string_view(point) == ",";
  ::freelocale(numeric);
  return comma;
}

}  // namespace quorvel
