/*
 * Writes one CSV field at a time into memory the caller has sized, adding quotes only where the
 * text would otherwise break the row.
 */
#include "batch/csv_field.h"

#include <cstring>

namespace quorvel {

namespace {

bool NeedsQuotes(std::string_view text, char separator) {
  for (char c : text) {
    if (c == separator || c == '"' || c == '\n' || c == '\r')
      return true;
  }
  return false;
}

char* Copy(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

char* WriteCsvText(std::string_view text, char separator, char* out) {
  if (!NeedsQuotes(text, separator))
    return Copy(text, out);
  *out++ = '"';
  for (char c : text) {
    // Text of n quotes fills 2n + 2 characters, exactly CsvFieldRoom's bound.
    if (c == '"')
      *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

// A well-formed quoted field is valid CSV whatever the separator.
char* WritePassedField(const RowField& field, char separator, char* out) {
  if (field.wellFormed && (field.quoted || !NeedsQuotes(field.raw, separator)))
    return Copy(field.raw, out);
  // Reached, for example, by an unquoted a;b when the output separator is ";".
  return WriteCsvText(field.text, separator, out);
}

}  // namespace quorvel
