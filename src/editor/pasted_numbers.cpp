#include "editor/pasted_numbers.h"

#include <optional>
#include <string>

#include "base/printable_text.h"
#include "editor/field_typing.h"
#include "numeric/number_row.h"
#include "numeric/plain_number.h"

namespace quorvel {
namespace {

constexpr std::size_t kShownPieceLength = 40;  // keeps the longest refusal within 79 columns

// A piece as the refusal quotes it: printable ASCII only, and cut short when long.
std::string Shown(std::string_view piece) {
  return PrintableText(
      piece,
      PrintableForm{
          .longest = kShownPieceLength, .ellipsis = "...", .ellipsisWidth = 3, .unprintable = '?'});
}

// Types a number into a field that holds `text`, key by key; nullopt when a key would be refused
// or would replace a character already there.
std::optional<std::string> TypeNumber(std::string text, std::string_view number, int maxLen) {
  int pos = StartPosition(text, maxLen);
  DropLoneZero(text, pos);
  for (char c : number) {
    if (static_cast<int>(text.size()) == maxLen || !TypeCharacter(c, text, pos, maxLen))
      return std::nullopt;
    DropLoneZero(text, pos);
  }
  return text;
}

}  // namespace

// The grammar of every row of numbers; separators at the start and the end hold no empty piece,
// so that a copied row's final line end moves nothing.
std::vector<std::string> SplitPastedNumbers(std::string_view text) {
  RowSplitter splitter(RowSeparator::kAny);
  const std::vector<RowField>& fields = splitter.Split(text);
  std::size_t first = 0;
  std::size_t last = fields.size();
  while (first < last && fields[first].raw.empty())
    ++first;
  while (last > first && fields[last - 1].raw.empty())
    --last;
  std::vector<std::string> pieces;
  for (std::size_t i = first; i < last; ++i)
    pieces.emplace_back(fields[i].text);
  return pieces;
}

// Checks every piece before typing any, so that a refused paste changes nothing.
PasteOutcome PasteIntoFields(const Paste& paste, const std::vector<PasteField>& fields,
                             int maxLen) {
  PasteOutcome outcome;
  if (paste.cut) {
    outcome.refusal = "Paste refused: too long for the fields";
    return outcome;
  }
  const std::vector<std::string> numbers = SplitPastedNumbers(paste.text);
  for (const std::string& number : numbers) {
    if (number.empty()) {
      outcome.refusal = "Paste refused: an empty value between separators";
      return outcome;
    }
    if (!IsPlainNumber(number) || static_cast<int>(number.size()) > maxLen) {
      outcome.refusal = "Paste refused: \"" + Shown(number) + "\" is not a plain number";
      return outcome;
    }
  }
  if (numbers.size() > fields.size()) {
    outcome.refusal = "Paste refused: " + std::to_string(numbers.size()) + " numbers for " +
                      std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields");
    return outcome;
  }
  std::vector<std::string> typed;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const PasteField& field = fields[i];
    std::string start = field.text;
    int pos = StartPosition(start, maxLen);
    DropLoneZero(start, pos);
    std::string label = field.label;
    if (!label.empty() && label.back() == ':')
      label.pop_back();
    if (!start.empty()) {
      outcome.refusal = "Paste refused: " + label + " already holds \"" + start + "\"";
      return outcome;
    }
    std::optional<std::string> text = TypeNumber(start, numbers[i], maxLen);
    if (!text) {
      // Not reached for a plain number in an empty field; kept so that a change to the editor's
      // rules cannot make a paste type less than it holds.
      outcome.refusal = "Paste refused: \"" + numbers[i] + "\" cannot be typed into " + label;
      return outcome;
    }
    typed.push_back(i + 1 < numbers.size() ? EndedText(*text) : *text);
  }
  outcome.texts = std::move(typed);
  return outcome;
}

}  // namespace quorvel
