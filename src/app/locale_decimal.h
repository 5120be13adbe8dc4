#pragma once

namespace quorvel {

// Whether the user's locale (LC_ALL, LC_NUMERIC or LANG, as the C library reads them) writes
// decimals with a comma. The program's own locale is left as it is: its numbers are written and
// read the same in every locale.
bool LocaleWritesDecimalComma();

}  // namespace quorvel
