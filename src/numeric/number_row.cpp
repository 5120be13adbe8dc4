#include "numeric/number_row.h"

#include <cstring>

namespace quorvel {

std::array<FieldByte, 256> FieldBytes(RowSeparator separator) {
  std::array<FieldByte, 256> bytes{};
  bytes[' '] = bytes['\t'] = FieldByte::kBlank;
  switch (separator) {
    case RowSeparator::kComma:
      bytes[','] = FieldByte::kHard;
      break;
    case RowSeparator::kSemicolon:
      bytes[';'] = FieldByte::kHard;
      break;
    case RowSeparator::kTab:
      bytes['\t'] = FieldByte::kHard;
      break;
    case RowSeparator::kBlanks:
      break;
    case RowSeparator::kAny:
      bytes['\t'] = bytes[','] = bytes[';'] = FieldByte::kHard;
      break;
  }
  return bytes;
}

// Under kAny a paste's line ends separate its numbers too.
RowSplitter::RowSplitter(RowSeparator separator)
    : blanksSeparate_(separator == RowSeparator::kBlanks || separator == RowSeparator::kAny) {
  const std::array<FieldByte, 256> bytes = FieldBytes(separator);
  for (std::size_t c = 0; c < bytes.size(); ++c)
    classes_[c] = static_cast<CharClass>(bytes[c]);
  classes_['"'] = kQuote;
  if (separator == RowSeparator::kAny)
    classes_['\r'] = classes_['\n'] = kHard;
}

// The buffer of unquoted texts is never asked to hold more than the row, so it never moves and
// the views into it stay valid.
const std::vector<RowField>& RowSplitter::Split(std::string_view row) {
  fields_.clear();
  plain_ = true;
  unquoted_.clear();
  unquoted_.reserve(row.size());
  const char* p = row.data();
  const char* const end = p + row.size();
  while (true) {
    if (p < end && ClassOf(*p) == kBlank) {
      plain_ = false;
      while (p < end && ClassOf(*p) == kBlank)
        ++p;
    }
    RowField& field = fields_.emplace_back();
    if (p < end && ClassOf(*p) != kHard)
      p = ReadField(p, end, field);
    else
      field.raw = field.text = std::string_view(p, 0);
    if (p < end && ClassOf(*p) == kBlank) {
      plain_ = false;
      while (p < end && ClassOf(*p) == kBlank)
        ++p;
    }
    if (p == end)
      return fields_;
    if (ClassOf(*p) == kHard) {
      // CR LF is one line end.
      if (*p == '\r' && p + 1 < end && p[1] == '\n')
        ++p;
      ++p;
    }
    // Otherwise a run of blanks separated the field from the next.
  }
}

const char* RowSplitter::ReadField(const char* p, const char* end, RowField& field) {
  if (ClassOf(*p) == kQuote)
    return ReadQuoted(p, end, field);
  const char* last = UnquotedEnd(p, end);
  field.raw = field.text = std::string_view(p, static_cast<std::size_t>(last - p));
  return last;
}

// Past the last character of a field that is not a blank. The common field, plain characters up
// to its separator, takes the first loop alone.
const char* RowSplitter::UnquotedEnd(const char* p, const char* end) {
  const char* last = p;
  while (true) {
    const char* run = p;
    while (p < end && ClassOf(*p) == kPlain)
      ++p;
    if (p != run)
      last = p;
    if (p == end)
      return last;
    const CharClass c = ClassOf(*p);
    if (c == kHard)
      return last;
    plain_ = false;
    if (c == kQuote) {
      last = ++p;  // a quote inside a field that does not start with one is just a character
      continue;
    }
    if (blanksSeparate_)
      return last;
    ++p;
  }
}

// A quote inside the quotes is doubled; text after the closing quote is kept as part of the
// value, as spreadsheets do, but the field is not well formed.
const char* RowSplitter::ReadQuoted(const char* p, const char* end, RowField& field) {
  const char* start = p++;
  field.quoted = true;
  plain_ = false;
  const char* textStart = p;
  std::size_t copyStart = std::string::npos;  // where the value starts in unquoted_, once copied
  const auto copy = [&](const char* from, const char* to) {
    if (copyStart == std::string::npos)
      copyStart = unquoted_.size();
    unquoted_.append(from, static_cast<std::size_t>(to - from));
  };
  while (true) {
    const auto* quote =
        static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    if (quote == nullptr) {
      field.wellFormed = false;
      if (copyStart != std::string::npos)
        copy(p, end);
      else
        field.text = std::string_view(textStart, static_cast<std::size_t>(end - textStart));
      p = end;
      break;
    }
    if (quote + 1 < end && quote[1] == '"') {
      copy(p, quote + 1);
      p = quote + 2;
      continue;
    }
    if (copyStart != std::string::npos)
      copy(p, quote);
    const char* textEnd = quote;
    p = quote + 1;
    // Whatever follows the closing quote up to the end of the field.
    const char* q = p;
    while (q < end && ClassOf(*q) == kBlank)
      ++q;
    if (q < end && ClassOf(*q) != kHard && (!blanksSeparate_ || q == p)) {
      field.wellFormed = false;
      if (copyStart == std::string::npos)
        copy(textStart, textEnd);
      p = UnquotedEnd(q, end);
      copy(quote + 1, p);
    } else if (copyStart == std::string::npos) {
      field.text = std::string_view(textStart, static_cast<std::size_t>(textEnd - textStart));
    }
    break;
  }
  if (copyStart != std::string::npos)
    field.text = std::string_view(unquoted_).substr(copyStart);
  field.raw = std::string_view(start, static_cast<std::size_t>(p - start));
  return p;
}

char SeparatorCharacter(RowSeparator separator) {
  switch (separator) {
    case RowSeparator::kComma:
      return ',';
    case RowSeparator::kSemicolon:
      return ';';
    case RowSeparator::kTab:
      return '\t';
    case RowSeparator::kBlanks:
    case RowSeparator::kAny:
      break;
  }
  return ' ';
}

}  // namespace quorvel
