/*
 * Builds one line of text for the curve through three points, for comparison with a stored line.
 * The entries are parsed into points, SolveCircle finds the circle, and the curve elements are
 * computed from it twice, once for each set of axis labels. The exact bits, the angle texts and
 * the rounded numbers are then written from the N/E set, once both sets are known to agree.
 */
#include "golden/curve_case.h"

#include <cstdint>
#include <optional>

#include "numeric/number_text.h"
#include "solver/circle.h"
#include "solver/curve.h"
#include "solver/curve_text.h"

namespace quorvel::golden {

namespace {

// A missing value is "-" among the exact doubles but an empty text among the rounded numbers,
// which NumberOrNone writes.
std::string HexOrNone(const std::optional<double>& x) {
  return x ? Hex(*x) : "-";
}

std::string NumberOrNone(const std::optional<double>& x, std::int16_t places) {
  return x ? ElementNumberText(*x, places, NumberForm::kField) : "";
}

}  // namespace

std::string CurveLine(const Entries& entries) {
  std::string line = EntriesColumns(entries);
  const Triangle points = PointsOf(entries);
  const CircleSolution circle = SolveCircle(points);
  const std::optional<CurveElements> ne = CurveElementsOf(points, circle, AxisLabels::kNorthEast);
  const std::optional<CurveElements> xy = CurveElementsOf(points, circle, AxisLabels::kXY);
  if (!ne || !xy) {
    // Both sets missing is the ordinary "none"; just one missing means that the labels changed the
    // geometry.
    return line + (ne || xy ? "labels disagree" : "none");
  }
  // No tab goes in front, because EntriesColumns already ended the line with one. The groups after
  // this bring their own.
  line += Hex(ne->deltaDegrees) + '\t' + Hex(ne->arcLength) + '\t' + Hex(ne->longChord) + '\t' +
          HexOrNone(ne->tangent) + '\t' + HexOrNone(ne->external) + '\t' + Hex(ne->middleOrdinate) +
          '\t' + Hex(ne->chordDirectionDegrees);
  line += '\t' + std::string(TurnText(ne->turn)) + '|' + std::string(TurnText(xy->turn));
  line += '\t' + DegreesMinutesSecondsText(ne->deltaDegrees, "d") + '|' +
          BearingText(ne->chordDirectionDegrees, "d") + '|' +
          DirectionDmsText(ne->chordDirectionDegrees, "d");
  // Every element but the turn is the same for both label sets.
  const bool same = xy->deltaDegrees == ne->deltaDegrees && xy->arcLength == ne->arcLength &&
                    xy->longChord == ne->longChord && xy->tangent == ne->tangent &&
                    xy->external == ne->external && xy->middleOrdinate == ne->middleOrdinate &&
                    xy->chordDirectionDegrees == ne->chordDirectionDegrees;
  // The comparison is exact: two absent tangents are equal, but a NaN in any element differs even
  // from itself and ends the line here.
  if (!same) {
    return line + "\tlabels disagree";
  }
  for (std::int16_t places = 0; places <= 9; ++places) {
    line += '\t' + ElementNumberText(ne->deltaDegrees, places, NumberForm::kField) + '|' +
            ElementNumberText(ne->arcLength, places, NumberForm::kField) + '|' +
            ElementNumberText(ne->longChord, places, NumberForm::kField) + '|' +
            NumberOrNone(ne->tangent, places) + '|' + NumberOrNone(ne->external, places) + '|' +
            ElementNumberText(ne->middleOrdinate, places, NumberForm::kField) + '|' +
            DirectionNumberText(ne->chordDirectionDegrees, places, NumberForm::kField);
  }
  return line;
}

}  // namespace quorvel::golden
