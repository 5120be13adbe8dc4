#pragma once

#include <array>
#include <cstddef>

#include "numeric/number_row.h"

namespace quorvel {

// Where the records of a file end, by the rules RowSplitter reads their fields by: at the first
// line end outside quotes. A quote opens quotes only where a field begins (at the start of the
// record or after a separator, blanks allowed between); anywhere else it is a character of its
// field, as spreadsheets take it. Inside quotes "" stands for one quote, and a line end belongs to
// the field, as RFC 4180 allows.
class RecordEnds {
 public:
  explicit RecordEnds(RowSeparator separator);

  enum class Kind {
    kEnds,     // the record ends at `lineEnd`
    kOpen,     // a quote is still open where the text ends: the record may go on after it
    kTooLong,  // a quote is still open `longest` characters after the record's start
  };
  struct End {
    Kind kind;
    // kEnds: the record's line end (its LF, or the end of a text without one); otherwise the end
    // of the record's first line, which is all that is read of it.
    const char* lineEnd;
  };

  // The end of the record that starts at `start`, in the text that ends at `end`.
  End Find(const char* start, const char* end, std::size_t longest) const;

  // True when `c` stands outside quotes in the record from `start` to `recordEnd`.
  bool OutsideQuotes(const char* start, const char* recordEnd, char c) const;

 private:
  // The classes of FieldByte, in its order.
  enum CharClass : unsigned char { kOther, kBlank, kHard };

  CharClass ClassOf(char c) const { return classes_[static_cast<unsigned char>(c)]; }
  // True when the quote at `quote`, outside quotes, opens them.
  bool Opens(const char* start, const char* quote) const;
  // The first quote in [from, to) that opens quotes, or nullptr.
  const char* NextOpening(const char* start, const char* from, const char* to) const;

  std::array<CharClass, 256> classes_{};
  bool blanksSeparate_;
};

}  // namespace quorvel
