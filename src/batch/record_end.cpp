/*
 * Finds record ends by jumping from quote to quote with memchr rather than classing each byte.
 * Both public searches alternate two steps: find the next quote that opens a field, then leap past
 * its closing quote and resume there. Whether a quote opens is judged by looking back towards the
 * record's start, so that pointer stays fixed while the search position advances.
 */
#include "batch/record_end.h"

#include <cstring>

namespace quorvel {

namespace {

const char* FindChar(const char* from, const char* to, char c) {
  // The order test also covers from > to: Find may pass an opening quote that lies beyond its
  // limit.
  return from < to
             ? static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)))
             : nullptr;
}

// Past the quote that closes the quotes opened just before `from`, or nullptr when none does
// before `to`.
const char* PastClosingQuote(const char* from, const char* to) {
  while (true) {
    const char* quote = FindChar(from, to, '"');
    if (quote == nullptr)
      return nullptr;
    if (quote + 1 < to && quote[1] == '"') {
      from = quote + 2;
      continue;
    }
    return quote + 1;
  }
}

}  // namespace

// The classes are RowSplitter's, as a record's fields are read by it.
RecordEnds::RecordEnds(RowSeparator separator)
    : blanksSeparate_(separator == RowSeparator::kBlanks || separator == RowSeparator::kAny) {
  const std::array<FieldByte, 256> bytes = FieldBytes(separator);
  for (std::size_t c = 0; c < bytes.size(); ++c)
    classes_[c] = static_cast<CharClass>(bytes[c]);
}

bool RecordEnds::Opens(const char* start, const char* quote) const {
  const char* before = quote;
  while (before > start && ClassOf(before[-1]) == kBlank)
    --before;
  // In `a "b"` the look back over the blank stops at a, so the quote opens only where blanks
  // separate.
  return before == start || ClassOf(before[-1]) == kHard || (blanksSeparate_ && before != quote);
}

const char* RecordEnds::NextOpening(const char* start, const char* from, const char* to) const {
  for (const char* quote = FindChar(from, to, '"'); quote != nullptr;
       quote = FindChar(quote + 1, to, '"')) {
    if (Opens(start, quote))
      return quote;
  }
  return nullptr;
}

// Only the quotes are looked at one by one: a line without one costs two memchr calls.
RecordEnds::End RecordEnds::Find(const char* start, const char* end, std::size_t longest) const {
  const char* const limit = static_cast<std::size_t>(end - start) > longest ? start + longest : end;
  const char* p = start;
  while (true) {
    const char* lineEnd = FindChar(p, end, '\n');
    if (lineEnd == nullptr)
      lineEnd = end;
    const char* opening = NextOpening(start, p, lineEnd);
    if (opening == nullptr)
      return {Kind::kEnds, lineEnd};
    // Searched up to limit, not lineEnd, so quotes may span lines: in `1,"a\nb",2\n` the LF at
    // offset 4 is passed over, p becomes 7 and the record ends at 9.
    p = PastClosingQuote(opening + 1, limit);
    if (p == nullptr) {
      const char* firstLineEnd = FindChar(start, end, '\n');
      return {limit < end ? Kind::kTooLong : Kind::kOpen, firstLineEnd ? firstLineEnd : end};
    }
  }
}

bool RecordEnds::OutsideQuotes(const char* start, const char* recordEnd, char c) const {
  const char* p = start;
  while (p < recordEnd) {
    const char* opening = NextOpening(start, p, recordEnd);
    if (FindChar(p, opening != nullptr ? opening : recordEnd, c) != nullptr)
      return true;
    if (opening == nullptr)
      return false;
    p = PastClosingQuote(opening + 1, recordEnd);
    // Quotes left open hold the rest of the record, so nothing more is outside.
    if (p == nullptr)
      return false;
  }
  return false;
}

}  // namespace quorvel
