#pragma once

namespace quorvel {

// How the output of a run is written: as the input that began the table was, unless the options
// say otherwise, so that the table opens where the input came from.
struct OutputForm {
  char separator = ',';
  bool decimalComma = false;   // the results are written with a decimal comma
  bool crLf = false;           // rows end in CR LF, else LF
  bool byteOrderMark = false;  // the output begins with one
};

}  // namespace quorvel
