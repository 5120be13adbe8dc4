#include "batch/plain_row_reader.h"

#include "batch/plain_value.h"
#include "numeric/number_row.h"

namespace quorvel {

PlainRowReader::PlainRowReader(const TableLayout& layout, char outputSeparator)
    : coordinateAt_(layout.width, -1),
      separator_(SeparatorCharacter(layout.separator)),
      point_(layout.decimalComma ? ',' : '.') {
  possible_ = separator_ == outputSeparator && layout.separator != RowSeparator::kBlanks &&
              layout.separator != RowSeparator::kAny && layout.order.empty();
  for (std::size_t k = 0; k < kCoordinates; ++k) {
    signed char& at = coordinateAt_[layout.columns[k]];
    possible_ = possible_ && at < 0;  // a column named twice takes the long way
    at = static_cast<signed char>(k);
  }
  for (char c : {separator_, '"', ' ', '\t', '\r'})
    stopsField_[static_cast<unsigned char>(c)] = true;
}

// The fields are the bytes between the separators, and each coordinate at most kEntryLength
// characters, as the splitter and ReadPlainDigits would read them.
bool PlainRowReader::Read(std::string_view row, double* values) const {
  if (!possible_)
    return false;
  const std::size_t width = coordinateAt_.size();
  const char* p = row.data();
  const char* const end = p + row.size();
  std::size_t column = 0;
  while (true) {
    if (column == width)
      return false;  // more fields than the width: trailing empty ones, or an error
    const char* start = p;
    const int k = coordinateAt_[column];
    if (k >= 0) {
      PlainDigits digits;
      digits.negative = p < end && *p == '-';
      p += digits.negative ? 1 : 0;
      int count = 0;
      int pointAt = -1;
      for (; p < end; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit < 10) {
          digits.digits = digits.digits * 10 + digit;
          ++count;
        } else if (*p == point_ && pointAt < 0) {
          pointAt = count;
        } else {
          break;
        }
      }
      const auto length = static_cast<std::size_t>(p - start);
      if ((p < end && *p != separator_) || count == 0 || length > kEntryLength)
        return false;
      digits.plain = true;
      digits.places = pointAt < 0 ? 0 : count - pointAt;
      // A number too long for one exact division is converted from its text, which with a
      // decimal comma is not the text typed.
      if (point_ == ',' && digits.digits > kLargestExactDigits)
        return false;
      values[k] = PlainValue(std::string_view(start, length), digits);
    } else {
      while (p < end && !stopsField_[static_cast<unsigned char>(*p)])
        ++p;
      if (p < end && *p != separator_)
        return false;
    }
    ++column;
    if (p == end)
      return column == width;
    ++p;
  }
}

}  // namespace quorvel
