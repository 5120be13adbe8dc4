/*
 * Turns a curve's computed elements into label and value pairs for the sketch. Lengths and decimal
 * angles are formatted to the same places and number form, then lose their sign blank. The list is
 * built in display order, so moving a push moves its text on the panel.
 */
#include "screens/curve_element_texts.h"

#include <string>

#include "solver/curve_text.h"

namespace quorvel {
namespace {

// The screen's number without the blank it keeps for a sign: every element is positive, and the
// blank would only push the value off its label.
std::string Plain(std::string text) {
  // The empty check comes first because front() on an empty string is undefined.
  if (!text.empty() && text.front() == ' ')
    text.erase(0, 1);
  return text;
}

}  // namespace

std::vector<SketchElement> CurveElementTexts(const CurveElements& elements, std::int16_t places,
                                             AxisLabels labels, bool unicode) {
  const std::string_view sign = unicode ? kDegreeSignUtf8 : std::string_view("d");
  const std::string degrees = unicode ? std::string(kDegreeSignUtf8) : " deg";
  // The two escaped bytes are Δ in UTF-8.
  const std::string delta = unicode ? "\xCE\x94" : "delta";
  const auto number = [&](double value) {
    return Plain(ElementNumberText(value, places, NumberForm::kScreen));
  };
  std::vector<SketchElement> texts = {
      {delta, DegreesMinutesSecondsText(elements.deltaDegrees, sign)},
      {delta, number(elements.deltaDegrees) + degrees},
      {"L", number(elements.arcLength)},
      {"LC", number(elements.longChord)},
  };
  // Both optionals must hold values before either is dereferenced; otherwise the list ends with
  // eight entries instead of ten.
  if (elements.tangent && elements.external) {
    texts.push_back({"T", number(*elements.tangent)});
    texts.push_back({"E", number(*elements.external)});
  }
  texts.push_back({"M", number(elements.middleOrdinate)});
  texts.push_back({"turn", std::string(TurnText(elements.turn))});
  const double direction = elements.chordDirectionDegrees;
  const std::string decimal =
      Plain(DirectionNumberText(direction, places, NumberForm::kScreen)) + degrees;
  if (labels == AxisLabels::kNorthEast) {
    texts.push_back({"chord", BearingText(direction, sign)});
    texts.push_back({"az", decimal});
  } else {
    texts.push_back({"chord", DirectionDmsText(direction, sign)});
    texts.push_back({"chord", decimal});
  }
  return texts;
}

}  // namespace quorvel
