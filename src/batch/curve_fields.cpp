#include "batch/curve_fields.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "solver/curve_text.h"

namespace quorvel {

namespace {

char* WriteText(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// A number's text after the separator, with the point turned into a comma when asked for, and
// quoted when the comma is also the separator.
char* WriteNumber(const std::string& text, bool decimalComma, bool quoted, char separator,
                  char* out) {
  *out++ = separator;
  if (quoted)
    *out++ = '"';
  char* const start = out;
  out = WriteText(text, out);
  if (decimalComma)
    std::replace(start, out, '.', ',');
  if (quoted)
    *out++ = '"';
  return out;
}

}  // namespace

AxisLabels BatchAxisLabels(bool xyNames) {
  return xyNames ? AxisLabels::kXY : AxisLabels::kNorthEast;
}

std::string CurveHeader(AxisLabels labels, char separator) {
  std::string header;
  for (std::string_view name :
       {"delta_deg", "arc_length", "long_chord", "tangent", "external", "middle_ordinate", "turn",
        labels == AxisLabels::kNorthEast ? "chord_azimuth_deg" : "chord_direction_deg"}) {
    header += separator;
    header += name;
  }
  return header;
}

// The elements come from the stored doubles the screen's panel takes them from, the points as
// read and the solver's centre and radius, so that both show the same digits. The lengths and the
// central angle take the results' short way: WriteResultField writes ElementNumberText's field
// text digit for digit (tests/batch/result_field_test.cpp checks it at every places) in well under
// half the time, and the texts are most of what --curve adds to a row. The chord's direction
// takes DirectionNumberText, which shows a direction that rounds to 360 as 0.
char* WriteCurveFields(const Triangle& points, const CircleSolution& circle, AxisLabels labels,
                       std::int16_t places, bool decimalComma, bool quoted, char separator,
                       char* out) {
  const std::optional<CurveElements> elements = CurveElementsOf(points, circle, labels);
  if (!elements)
    return std::fill_n(out, kCurveColumns, separator);
  const auto number = [&](double value, char* at) {
    *at++ = separator;
    if (quoted)
      *at++ = '"';
    char* end = WriteResultField(value, places, at);
    if (decimalComma)
      std::replace(at, end, '.', ',');
    if (quoted)
      *end++ = '"';
    return end;
  };
  out = number(elements->deltaDegrees, out);
  out = number(elements->arcLength, out);
  out = number(elements->longChord, out);
  if (elements->tangent && elements->external) {
    out = number(*elements->tangent, out);
    out = number(*elements->external, out);
  } else {
    out = std::fill_n(out, 2, separator);
  }
  out = number(elements->middleOrdinate, out);
  *out++ = separator;
  out = WriteText(TurnText(elements->turn), out);
  return WriteNumber(
      DirectionNumberText(elements->chordDirectionDegrees, places, NumberForm::kField),
      decimalComma, quoted, separator, out);
}

}  // namespace quorvel
