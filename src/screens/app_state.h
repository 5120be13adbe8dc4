#pragma once

#include <cstdint>
#include <string>

#include "base/one_based.h"
#include "editor/typed_comma.h"

namespace quorvel {

// Everything the program knows during one run. One instance per run, passed explicitly; before
// start-up every text is empty and every number zero.
struct AppState {
  OneBased<std::string, 6> entries;  // the six entry texts, in field order; at most 18 characters
  std::int16_t topRow = 0;           // screen row of point 1's fields
  std::int16_t leftCol = 0;          // column of the left-hand labels (first coordinates)
  std::int16_t rightCol = 0;         // column of the right-hand labels (second coordinates)
  double a1 = 0, a2 = 0, a3 = 0;     // first coordinates of points 1, 2, 3
  double b1 = 0, b2 = 0, b3 = 0;     // second coordinates of points 1, 2, 3
  std::int16_t activeField = 0;      // the field being edited, 1..6
  double radius = 0;                 // radius of the circle
  double centerA = 0;                // first coordinate of the centre
  double centerB = 0;                // second coordinate of the centre
  std::int16_t noSolution = 0;       // 1 when no centre could be computed
  std::int16_t places = 0;           // decimal places of every shown or printed result
  std::int16_t redisplay = 0;        // 1 when the results screen must be shown again
  std::int16_t xyMode = 0;           // label set loaded: 0 = N/E, 1 = X/Y
  OneBased<std::string, 8> labels;   // 1-3 and 5-7 label the entries, 4 and 8 the centre
  std::string titleSuffix;           // appended to the title in the banner
  TypedComma typedComma = TypedComma::kIgnored;  // as the user's locale writes decimals
};

}  // namespace quorvel
