#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The one grammar by which a row of numbers (a line of a file, a row pasted from a spreadsheet)
// is cut into its fields, shared by every reader of such rows so that they all take the same row
// the same way.
//
// A field may be quoted as RFC 4180 quotes it ("5000000.123", "say ""A"""); blanks (spaces, and
// Tabs where a Tab separates nothing) around a field are ignored. A hard separator stands for
// itself: two with nothing but blanks between them hold an empty field, as an empty spreadsheet
// cell does. A Tab is a hard separator wherever it separates: in a Tab row and in a paste.
enum class RowSeparator {
  kComma,      // ',': blanks inside a field belong to it
  kSemicolon,  // ';': blanks inside a field belong to it
  kTab,        // Tab: blanks inside a field belong to it
  kBlanks,     // runs of blanks alone
  kAny,        // Tab, ',', ';', CR, LF and CR LF each, and runs of blanks: any row, or several
};

// What a byte is between the fields of a row, by the separator: a blank (runs of which separate
// under kBlanks and kAny), a hard separator, or neither. Space and Tab are blanks, but a Tab that
// separates (kTab, kAny) is hard, as are ',' and ';' under kAny.
enum class FieldByte : unsigned char { kPlain, kBlank, kHard };
std::array<FieldByte, 256> FieldBytes(RowSeparator separator);

// One field of a row.
struct RowField {
  std::string_view raw;   // as it stands in the row, blanks around it dropped, quotes kept
  std::string_view text;  // its value: without the quotes, each "" inside them made one "
  bool quoted = false;
  bool wellFormed = true;  // false for a quote left open or text after the closing quote
};

// Cuts rows into fields, keeping the unquoted texts that differ from the row between calls.
class RowSplitter {
 public:
  explicit RowSplitter(RowSeparator separator);

  // The fields of `row`, valid until the next call and while the row lives. A row of n hard
  // separators holds n + 1 fields; blanks at the start and the end of a row separate nothing.
  const std::vector<RowField>& Split(std::string_view row);

  // True when the row last split held neither a quote nor a blank: its fields and separators
  // are the row itself, byte for byte.
  bool plain() const { return plain_; }

 private:
  // The classes of FieldByte, in its order, and the quote.
  enum CharClass : unsigned char { kPlain, kBlank, kHard, kQuote };

  CharClass ClassOf(char c) const { return classes_[static_cast<unsigned char>(c)]; }
  // Reads the field that starts at `p` (after its leading blanks) and returns where it ends.
  const char* ReadField(const char* p, const char* end, RowField& field);
  const char* ReadQuoted(const char* p, const char* end, RowField& field);
  const char* UnquotedEnd(const char* p, const char* end);

  bool blanksSeparate_;
  bool plain_ = true;
  std::array<CharClass, 256> classes_{};
  std::vector<RowField> fields_;
  std::string unquoted_;  // the texts of fields whose value is not a piece of the row
};

// The character a separator is written as: ',' ';' or Tab; ' ' for kBlanks and kAny.
char SeparatorCharacter(RowSeparator separator);

}  // namespace quorvel
