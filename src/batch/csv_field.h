#pragma once

#include <cstddef>
#include <string_view>

#include "numeric/number_row.h"

namespace quorvel {

// The most characters the writers below write for a text of `size` characters.
constexpr std::size_t CsvFieldRoom(std::size_t size) {
  return 2 * size + 2;
}

// Writes text as one CSV field between `separator`s: as it stands, or quoted when it holds the
// separator, a quote or a line end. Returns the end of what it wrote.
char* WriteCsvText(std::string_view text, char separator, char* out);

// Writes a field of an input row unchanged where it can stand in the output as it stood in the
// input, and otherwise its value, quoted.
char* WritePassedField(const RowField& field, char separator, char* out);

}  // namespace quorvel
