#pragma once

#include <array>
#include <string>
#include <string_view>

#include "numeric/plain_number.h"

namespace quorvel {

// The six texts of a triangle in field order: first and second coordinate of point 1, then of
// points 2 and 3.
using TriangleTexts = std::array<std::string_view, 6>;

// What one line of input holds.
struct Row {
  enum class Kind {
    kSkipped,   // blank, a comment or the header
    kTriangle,  // six plain numbers, in `texts`
    kError,     // anything else; `error` says what is wrong
  };
  Kind kind = Kind::kSkipped;
  TriangleTexts texts;
  std::array<PlainDigits, 6> digits;  // of each text
  std::string error;
};

// Reads the lines of one input in turn. Numbers are separated by a comma or a semicolon, with or
// without blanks (spaces and tabs) around it, or by blanks alone. Blank lines and lines starting
// with "#" are skipped, and so is the first other line when none of its fields is a number: a
// header.
class RowReader {
 public:
  // Reads the line, without its line end, into the row; the texts point into the line. The row
  // is the caller's, to be used again for every line.
  void Read(std::string_view line, Row& row);

 private:
  bool headerPassed_ = false;  // a line with content has been read
};

}  // namespace quorvel
