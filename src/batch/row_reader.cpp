#include "batch/row_reader.h"

#include <array>
#include <cstddef>

#include "numeric/plain_number.h"

namespace quorvel {

namespace {

constexpr std::size_t kNumbersNeeded = 6;
// A text quoted in a message is cut after this many characters.
constexpr std::size_t kLongestQuote = 40;

// What a character is to the splitter.
enum CharClass : unsigned char { kFieldChar, kBlank, kMark };

// A table, not comparisons: the splitter looks at every character of every line.
constexpr std::array<CharClass, 256> kClasses = [] {
  std::array<CharClass, 256> classes{};
  classes[' '] = classes['\t'] = kBlank;
  classes[','] = classes[';'] = kMark;  // stands for itself: two in a row leave an empty field
  return classes;
}();

CharClass ClassOf(char c) {
  return kClasses[static_cast<unsigned char>(c)];
}

// A blank around a field, which the field does not hold.
bool IsFieldBlank(char c) {
  return ClassOf(c) == kBlank;
}

// Cuts a line into its fields, one at a time. A separator is a run of blanks with at most one
// comma or semicolon in it.
class FieldSplitter {
 public:
  explicit FieldSplitter(std::string_view line)
      : next_(line.data()), end_(line.data() + line.size()) {
    while (end_ > next_ && IsFieldBlank(end_[-1]))
      --end_;
    SkipBlanks();
  }

  // The next field; false when there are no more.
  bool Next(std::string_view& field) {
    if (done_)
      return false;
    const char* start = next_;
    while (next_ < end_ && ClassOf(*next_) == kFieldChar)
      ++next_;
    field = std::string_view(start, static_cast<std::size_t>(next_ - start));
    SkipBlanks();
    if (next_ == end_) {
      done_ = true;
    } else if (ClassOf(*next_) == kMark) {
      ++next_;
      SkipBlanks();
    }
    return true;
  }

 private:
  void SkipBlanks() {
    while (next_ < end_ && IsFieldBlank(*next_))
      ++next_;
  }

  const char* next_;
  const char* end_;
  bool done_ = false;
};

// True for a line with nothing but blanks, or whose first other character is "#".
bool IsBlankOrComment(std::string_view line) {
  for (char c : line) {
    if (!IsFieldBlank(c))
      return c == '#';
  }
  return true;
}

// True when no field of the line is a number.
bool HasNoNumber(std::string_view line) {
  FieldSplitter fields(line);
  std::string_view field;
  while (fields.Next(field)) {
    if (IsPlainNumber(field))
      return false;
  }
  return true;
}

// The text in double quotes, cut short when long, with every byte that is not printable ASCII
// written as \xHH, so that a message never carries control characters to a terminal.
std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kLongestQuote; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7E) {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 0xF];
    } else {
      quoted += static_cast<char>(c);
    }
  }
  if (text.size() > kLongestQuote)
    quoted += "...";
  quoted += '"';
  return quoted;
}

// What is wrong with a field that is not a plain number.
std::string FieldError(std::size_t index, std::string_view text) {
  const std::string field = "field " + std::to_string(index + 1);
  if (text.empty())
    return field + " is empty";
  if (text.size() > kEntryLength && IsPlainNumber(text.substr(0, kEntryLength)))
    return field + ": " + Quoted(text) + " has more than " + std::to_string(kEntryLength) +
           " characters";
  return field + ": " + Quoted(text) + " is not a plain number";
}

// Makes the row an error row saying what is wrong.
void SetError(Row& row, std::string error) {
  row.kind = Row::Kind::kError;
  row.error = std::move(error);
}

}  // namespace

// The count comes first: a line with the wrong number of fields is not looked at further.
void RowReader::Read(std::string_view line, Row& row) {
  row.kind = Row::Kind::kSkipped;
  if (IsBlankOrComment(line))
    return;
  if (!headerPassed_) {
    headerPassed_ = true;
    if (HasNoNumber(line))
      return;
  }
  FieldSplitter fields(line);
  std::size_t count = 0;
  for (std::string_view field; fields.Next(field); ++count) {
    if (count < kNumbersNeeded)
      row.texts[count] = field;
  }
  if (count != kNumbersNeeded)
    return SetError(row, std::to_string(count) + (count == 1 ? " number, " : " numbers, ") +
                             std::to_string(kNumbersNeeded) + " needed");
  for (std::size_t i = 0; i < kNumbersNeeded; ++i) {
    row.digits[i] = ReadPlainDigits(row.texts[i]);
    if (!row.digits[i].plain)
      return SetError(row, FieldError(i, row.texts[i]));
  }
  row.kind = Row::Kind::kTriangle;
}

}  // namespace quorvel
