// Pastes any text into fields that hold any texts the field editor can leave in them, and checks
// that a paste never changes a number silently: the text splits into pieces exactly at its
// separators; a refused paste types nothing and says why in one printable line that fits the
// notice row; a taken paste types exactly its pieces, one to a field, each as its keys would
// type it (a leading zero vanishes), and leaves only texts the editor could hold.
//
// Input: one byte choosing how many fields there are (1 to 6), their labels, whether the first
// is being edited and whether the paste was cut; for each field a length and that many bytes,
// typed into it as keys; then the pasted text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "editor/field_typing.h"
#include "editor/pasted_numbers.h"
#include "fuzz_support.h"
#include "numeric/number_text.h"
#include "numeric/plain_number.h"

namespace quorvel::fuzz {
namespace {

constexpr int kMaxLen = static_cast<int>(kEntryLength);
// The notice row is centred in 79 columns: the 80th is never written.
constexpr std::size_t kNoticeWidth = 79;
constexpr std::string_view kRefused = "Paste refused: ";
const std::vector<std::string> kLabelsNE = {"N1:", "E1:", "N2:", "E2:", "N3:", "E3:"};
const std::vector<std::string> kLabelsXY = {"X1:", "Y1:", "X2:", "Y2:", "X3:", "Y3:"};

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}
bool IsHard(char c) {
  return c != ' ' && IsSeparator(c);
}

// The pieces by the rule as users read it: the runs of other characters, and between two of them
// one empty piece for each line end, Tab, ',' or ';' beyond the first in the run of separators
// between them (CR LF is one line end, blanks count for nothing).
std::vector<std::string> ExpectedPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < text.size() && IsSeparator(text[i]))
    ++i;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !IsSeparator(text[end]))
      ++end;
    pieces.emplace_back(text.substr(i, end - i));
    std::size_t next = end;
    int hard = 0;
    for (; next < text.size() && IsSeparator(text[next]); ++next) {
      if (IsHard(text[next]) && !(text[next] == '\n' && text[next - 1] == '\r'))
        ++hard;
    }
    if (next < text.size()) {
      for (int k = 1; k < hard; ++k)
        pieces.emplace_back();
    }
    i = next;
  }
  return pieces;
}

// Digits with at most one point, a minus only first, at least one digit, at most 18 characters.
bool PlainText(std::string_view text) {
  if (text.empty() || text.size() > kEntryLength)
    return false;
  if (text.front() == '-')
    text.remove_prefix(1);
  return text.find_first_not_of("0123456789.") == std::string_view::npos &&
         text.find_first_of("0123456789") != std::string_view::npos &&
         text.find('.') == text.rfind('.');
}

// A piece as typed into an empty field: every zero that comes first (or right after the minus)
// vanishes as it is typed.
std::string AsTyped(std::string_view piece) {
  const std::size_t sign = piece.starts_with("-") ? 1 : 0;
  std::size_t digits = sign;
  while (digits < piece.size() && piece[digits] == '0')
    ++digits;
  return std::string(piece.substr(0, sign)) + std::string(piece.substr(digits));
}

// A text as a field ends it: "0" when it has no digit but zeros.
std::string AsEnded(const std::string& text) {
  return text.find_first_of("123456789") == std::string::npos ? "0" : text;
}

// Types keys chosen by the bytes into an empty field as the editor does, then ends the field
// unless it is still being edited.
std::string EditorText(std::string_view keys, bool beingEdited) {
  std::string text;
  if (keys.empty())
    return text;  // never edited
  int pos = StartPosition(text, kMaxLen);
  DropLoneZero(text, pos);
  for (char key : keys) {
    TypeCharacter(kEntryCharacters[static_cast<unsigned char>(key) % kEntryCharacters.size()], text,
                  pos, kMaxLen);
    DropLoneZero(text, pos);
  }
  return beingEdited ? text : EndedText(text);
}

std::string Describe(const Paste& paste, const std::vector<PasteField>& fields) {
  std::string text = "paste" + std::string(paste.cut ? " (cut)" : "") + ": \"" +
                     Printable(paste.text) + "\"\nfields:";
  for (const PasteField& field : fields)
    text += " " + field.label + "\"" + Printable(field.text) + "\"";
  return text;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  const std::uint8_t setup = input.Byte();
  const std::size_t count = 1 + setup % 6;
  const std::vector<std::string>& labels = (setup & 0x08) != 0 ? kLabelsXY : kLabelsNE;
  const bool firstEdited = (setup & 0x10) != 0;
  const bool cut = (setup & 0xe0) == 0xe0;
  std::vector<PasteField> fields;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string keys = input.Bytes(input.Byte() % 32);
    fields.push_back({labels[6 - count + i], EditorText(keys, i == 0 && firstEdited)});
  }
  const Paste paste{input.Bytes(size), cut};
  const auto shown = [&] { return Describe(paste, fields); };

  const std::vector<std::string> pieces = SplitPastedNumbers(paste.text);
  // Quotes are the shared row grammar's, whose own tests cover them.
  const bool quoted = paste.text.find('"') != std::string::npos;
  Require(quoted || pieces == ExpectedPieces(paste.text),
          "a paste splits exactly at its separators", [&] {
            std::string text = shown() + "\npieces:";
            for (const std::string& piece : pieces)
              text += " \"" + Printable(piece) + "\"";
            return text;
          });
  bool allPlain = true;
  for (const std::string& piece : pieces) {
    Require(IsPlainNumber(piece) == PlainText(piece), "a plain number is what a field takes",
            [&] { return shown() + "\npiece: \"" + Printable(piece) + "\""; });
    allPlain = allPlain && PlainText(piece);
  }
  bool fieldsFree = pieces.size() <= fields.size();
  for (std::size_t i = 0; i < pieces.size() && fieldsFree; ++i)
    fieldsFree = fields[i].text.empty() || fields[i].text == "0";
  const bool taken = !paste.cut && allPlain && fieldsFree;

  const PasteOutcome outcome = PasteIntoFields(paste, fields, kMaxLen);
  if (!taken) {
    Require(!outcome.refusal.empty() && outcome.texts.empty(),
            "a paste that could change a number is refused and types nothing", shown);
    Require(outcome.refusal.starts_with(kRefused) && outcome.refusal.size() <= kNoticeWidth,
            "a refusal is one line that fits the notice row",
            [&] { return shown() + "\nrefusal: \"" + Printable(outcome.refusal) + "\""; });
    for (char c : outcome.refusal) {
      Require(c >= 32 && c <= 126, "a refusal holds only printable characters",
              [&] { return shown() + "\nrefusal: \"" + Printable(outcome.refusal) + "\""; });
    }
    return 0;
  }
  Require(outcome.refusal.empty(), "a paste of plain numbers into free fields is taken",
          [&] { return shown() + "\nrefusal: \"" + Printable(outcome.refusal) + "\""; });
  Require(outcome.texts.size() == pieces.size() && outcome.texts.size() <= fields.size(),
          "a paste fills one field for each number, within the fields given", shown);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    const std::string& text = outcome.texts[i];
    const std::string typed = AsTyped(pieces[i]);
    const auto details = [&] {
      return shown() + "\nfield " + std::to_string(i + 1) + ": \"" + Printable(text) + "\" for \"" +
             Printable(pieces[i]) + "\"";
    };
    Require(text == (last ? typed : AsEnded(typed)),
            "each number is typed unchanged but for its vanishing leading zeros", details);
    Require(text.size() <= kEntryLength, "a field holds at most 18 characters", details);
    Require(last ? text.empty() || PlainText(text) || text == "-" || text == "." || text == "-."
                 : PlainText(text),
            "every text is one the field editor can hold", details);
    Require(ParseNumber(text) == ParseNumber(pieces[i]), "no number is changed", details);
  }
  return 0;
}
