#include "batch/curve_fields.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "solver/curve_text.h"
#include "solver/round_to.h"

namespace quorvel {

namespace {

char* WriteText(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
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
// read and the solver's centre and radius, so that both show the same digits. The numbers take
// the results' short way: WriteResultField writes ElementNumberText's field text digit for digit
// (tests/batch/result_field_test.cpp checks it at every places) in well under half the time, and
// the texts are most of what --curve adds to a row.
char* WriteCurveFields(const Triangle& points, const CircleSolution& circle, AxisLabels labels,
                       std::int16_t places, bool decimalComma, bool quoted, char separator,
                       char* out) {
  const std::optional<CurveElements> elements = CurveElementsOf(points, circle, labels);
  if (!elements)
    return std::fill_n(out, kCurveColumns, separator);
  const auto number = [&](double value, char* at) {
    return WriteResultCell(value, places, decimalComma, quoted, separator, at);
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
  // A direction that rounds to 360 is 0, as DirectionNumberText shows it.
  const double direction = elements->chordDirectionDegrees;
  return number(RoundTo(direction, places) >= 360 ? 0.0 : direction, out);
}

}  // namespace quorvel
