/*
 * Turns rows of terminal cells into the text of an SVG picture. ScreenSvg walks the frames
 * downwards with one running top edge and hands each row to DrawRow, which splits it into runs of
 * text for the font and single cells drawn as paths, dots or rectangles. IsText decides between
 * the two, and the drawing functions append their elements to one shared string. CellsOfUtf8
 * decodes UTF-8 into one code point a cell, the form the rows must have when they arrive.
 */
#include "screenshot/screen_svg.h"

#include <array>
#include <cstdio>
#include <optional>

#include "support/picture_text.h"

namespace quorvel {
namespace {

// A cell is twice as tall as it is wide, as in a terminal, so that the sketch's circle is round.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kMargin = 16;
constexpr int kCaptionHeight = 28;
// Text, dots and lines all take this colour from the style sheet, so drawn shapes match the
// letters beside them.
constexpr const char* kInk = "#d9d9d9";

// Whole pixels and halves, written the same way on every machine.
std::string Px(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  // 16.0 becomes 16 and 38.5 stays as it is; the tests look for these exact spellings.
  if (s.ends_with(".0"))
    s.resize(s.size() - 2);
  return s;
}

// Quotation marks stay as they are, so the result fits between tags but not inside an attribute.
std::string Escaped(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      default:
        AppendUtf8(out, c);
    }
  }
  return out;
}

// The arms of a box-drawing character from the centre of its cell: left, right, up, down, each 0
// (none), 1 (single) or 2 (double).
std::optional<std::array<int, 4>> BoxArms(char32_t c) {
  // IsText asks this table too: a character added here leaves the text runs and is drawn as lines
  // without any further change.
  switch (c) {
    case U'\u2500':
      return std::array{1, 1, 0, 0};  // ─
    case U'\u2502':
      return std::array{0, 0, 1, 1};  // │
    case U'\u250C':
      return std::array{0, 1, 0, 1};  // ┌
    case U'\u2510':
      return std::array{1, 0, 0, 1};  // ┐
    case U'\u2514':
      return std::array{0, 1, 1, 0};  // └
    case U'\u2518':
      return std::array{1, 0, 1, 0};  // ┘
    case U'\u251C':
      return std::array{0, 1, 1, 1};  // ├
    case U'\u2524':
      return std::array{1, 0, 1, 1};  // ┤
    case U'\u252C':
      return std::array{1, 1, 0, 1};  // ┬
    case U'\u2534':
      return std::array{1, 1, 1, 0};  // ┴
    case U'\u253C':
      return std::array{1, 1, 1, 1};  // ┼
    case U'\u2550':
      return std::array{2, 2, 0, 0};  // ═
    case U'\u2551':
      return std::array{0, 0, 2, 2};  // ║
    case U'\u2554':
      return std::array{0, 2, 0, 2};  // ╔
    case U'\u2557':
      return std::array{2, 0, 0, 2};  // ╗
    case U'\u255A':
      return std::array{0, 2, 2, 0};  // ╚
    case U'\u255D':
      return std::array{2, 0, 2, 0};  // ╝
    default:
      return std::nullopt;
  }
}

// Lines from the centre to the edges; a double arm is two lines either side of the centre.
void DrawBox(std::string& out, const std::array<int, 4>& arms, double x, double y) {
  const double cx = x + kCellWidth / 2.0;
  const double cy = y + kCellHeight / 2.0;
  // All arms of a cell go into one path, so a cell adds one element, even for a double line.
  std::string d;
  auto line = [&](double x1, double y1, double x2, double y2) {
    d += "M" + Px(x1) + " " + Px(y1) + "L" + Px(x2) + " " + Px(y2);
  };
  const double ends[4][2] = {{x, cy}, {x + kCellWidth, cy}, {cx, y}, {cx, y + kCellHeight}};
  for (int arm = 0; arm < 4; ++arm) {
    const bool horizontal = arm < 2;
    for (int k = 0; k < arms[arm]; ++k) {
      // A double arm runs 2 pixels to each side of the centre; a single one runs through it and
      // meets the arm of the next cell at the shared edge.
      const double shift = arms[arm] == 2 ? (k == 0 ? -2.0 : 2.0) : 0.0;
      if (horizontal)
        line(cx, cy + shift, ends[arm][0], cy + shift);
      else
        line(cx + shift, cy, cx + shift, ends[arm][1]);
    }
  }
  out += "<path d=\"" + d + "\" class=\"line\"/>\n";
}

// The eight dots of a braille cell, two columns of four, each drawn where its bit is set.
void DrawBraille(std::string& out, char32_t c, double x, double y) {
  static constexpr int kColumn[8] = {0, 0, 0, 1, 1, 1, 0, 1};
  static constexpr int kRow[8] = {0, 1, 2, 0, 1, 2, 3, 3};
  // The low eight bits are the dots: bits 0 to 2 go down the left column, 3 to 5 down the right,
  // and 6 and 7 are the bottom pair. U+2881 has bits 0 and 7; in a cell at (36, 44) they give
  // centres (38.5, 46.5) and (43.5, 61.5).
  const unsigned bits = static_cast<unsigned>(c - U'\u2800');
  for (int dot = 0; dot < 8; ++dot) {
    if ((bits & (1u << dot)) == 0)
      continue;
    out += "<circle cx=\"" + Px(x + kCellWidth * (0.25 + 0.5 * kColumn[dot])) + "\" cy=\"" +
           Px(y + kCellHeight * (0.125 + 0.25 * kRow[dot])) + "\" r=\"1.6\" class=\"ink\"/>\n";
  }
}

// An arrow's direction, x to the right and y down.
std::optional<std::array<int, 2>> ArrowDirection(char32_t c) {
  switch (c) {
    case U'\u2190':
      return std::array{-1, 0};
    case U'\u2191':
      return std::array{0, -1};
    case U'\u2192':
      return std::array{1, 0};
    case U'\u2193':
      return std::array{0, 1};
    case U'\u2196':
      return std::array{-1, -1};
    case U'\u2197':
      return std::array{1, -1};
    case U'\u2198':
      return std::array{1, 1};
    case U'\u2199':
      return std::array{-1, 1};
    default:
      return std::nullopt;
  }
}

void DrawArrow(std::string& out, const std::array<int, 2>& direction, double x, double y) {
  const double cx = x + kCellWidth / 2.0;
  const double cy = y + kCellHeight / 2.0;
  const double dx = direction[0];
  const double dy = direction[1];
  const double half = 4.0;
  const double tipX = cx + dx * half;
  const double tipY = cy + dy * half;
  // The head's two strokes go back from the tip at 45 degrees either side of the shaft.
  const double backX = -dx;
  const double backY = -dy;
  // A diagonal direction such as (1, 1) is about 1.41 long, so dividing by that keeps the head's
  // strokes as long as on a straight arrow. For a right arrow the tip is 4 right of the centre,
  // and the strokes end 3 behind it and 3 above and below.
  const double head = 3.0 / (dx != 0 && dy != 0 ? 1.41 : 1.0);
  const double leftX = tipX + (backX - backY) * head;
  const double leftY = tipY + (backY + backX) * head;
  const double rightX = tipX + (backX + backY) * head;
  const double rightY = tipY + (backY - backX) * head;
  out += "<path d=\"M" + Px(cx - dx * half) + " " + Px(cy - dy * half) + "L" + Px(tipX) + " " +
         Px(tipY) + "M" + Px(leftX) + " " + Px(leftY) + "L" + Px(tipX) + " " + Px(tipY) + "L" +
         Px(rightX) + " " + Px(rightY) + "\" class=\"line\"/>\n";
}

// The shapes of code page 437 the screens use that fonts draw at odd sizes, if at all.
bool DrawShape(std::string& out, char32_t c, double x, double y) {
  const double cx = x + kCellWidth / 2.0;
  const double cy = y + kCellHeight / 2.0;
  if (c == U'\u25A0') {  // ■, the field's fill
    out += "<rect x=\"" + Px(cx - 3) + "\" y=\"" + Px(cy - 3) +
           "\" width=\"6\" height=\"6\" class=\"ink\"/>\n";
    return true;
  }
  if (c == U'\u2666') {  // ♦
    out += "<path d=\"M" + Px(cx) + " " + Px(cy - 5) + "L" + Px(cx + 4) + " " + Px(cy) + "L" +
           Px(cx) + " " + Px(cy + 5) + "L" + Px(cx - 4) + " " + Px(cy) + "Z\" class=\"ink\"/>\n";
    return true;
  }
  return false;
}

bool IsBraille(char32_t c) {
  return c >= U'\u2800' && c <= U'\u28FF';
}

// Whether the cell is text for the font, rather than a shape drawn here.
bool IsText(char32_t c) {
  // The two shapes named here must be the ones DrawShape knows. A character excluded here that no
  // drawing function handles would vanish, as DrawRow ignores the result of DrawShape.
  return !IsBraille(c) && !BoxArms(c) && !ArrowDirection(c) && c != U'\u25A0' && c != U'\u2666';
}

// The row's text as runs of cells, each stretched to the exact width of its cells; the shapes
// between them.
void DrawRow(std::string& out, const std::u32string& row, double left, double top) {
  // The baseline is 14.4 below the cell's top, so a row at 44 has its text at 58.4.
  const double baseline = top + kCellHeight * 0.72;
  std::size_t col = 0;
  while (col < row.size()) {
    const char32_t c = row[col];
    const double x = left + static_cast<double>(col) * kCellWidth;
    if (c == U' ') {
      ++col;
      continue;
    }
    if (!IsText(c)) {
      if (IsBraille(c))
        DrawBraille(out, c, x, top);
      else if (const auto arms = BoxArms(c))
        DrawBox(out, *arms, x, top);
      else if (const auto direction = ArrowDirection(c))
        DrawArrow(out, *direction, x, top);
      else
        DrawShape(out, c, x, top);
      ++col;
      continue;
    }
    // A blank counts as text, so words stay in one run with the blanks between them.
    std::size_t end = col;
    while (end < row.size() && IsText(row[end]))
      ++end;
    // Blanks at the end are given back, or they would widen textLength. The loop stops at col at
    // the latest, since that cell is not blank. "N1: 5<8 &" is 9 cells and gets a length of 90.
    while (row[end - 1] == U' ')
      --end;
    const std::u32string run = row.substr(col, end - col);
    out += "<text x=\"" + Px(x) + "\" y=\"" + Px(baseline) + "\" textLength=\"" +
           Px(static_cast<double>(run.size()) * kCellWidth) +
           "\" lengthAdjust=\"spacingAndGlyphs\">" + Escaped(run) + "</text>\n";
    col = end;
  }
}

}  // namespace

std::u32string CellsOfUtf8(const std::string& text) {
  std::u32string cells;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, so the text must be valid UTF-8. Δ is CE 94: CE leaves 0E,
    // and 0E shifted by 6 with 14 added is 394.
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t c = length == 1   ? byte
                 : length == 2 ? (byte & 0x1F)
                 : length == 3 ? (byte & 0x0F)
                               : (byte & 0x07);
    // The second condition keeps a sequence cut off at the end from being read past the text.
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    cells += c;
    i += static_cast<std::size_t>(length);
  }
  return cells;
}

std::string ScreenSvg(const std::vector<ScreenFrame>& frames) {
  // The widest frame sets the width for all, judged by its first row; a frame without rows counts
  // as 0.
  std::size_t cols = 0;
  for (const ScreenFrame& frame : frames)
    cols = std::max(cols, frame.rows.empty() ? 0 : frame.rows.front().size());
  const double width = 2.0 * kMargin + static_cast<double>(cols) * kCellWidth;
  std::string body;
  // Also ends up as the picture's height, which is why the body is built before the header. One
  // frame of two rows goes 16, 44 after the caption, 84 after the rows and 100 with the margin.
  double top = kMargin;
  for (const ScreenFrame& frame : frames) {
    body += "<text class=\"caption\" x=\"" + Px(kMargin) + "\" y=\"" + Px(top + 18) + "\">" +
            Escaped(CellsOfUtf8(frame.caption)) + "</text>\n";
    top += kCaptionHeight;
    const double height = static_cast<double>(frame.rows.size()) * kCellHeight;
    body += "<rect class=\"screen\" x=\"" + Px(kMargin) + "\" y=\"" + Px(top) + "\" width=\"" +
            Px(static_cast<double>(cols) * kCellWidth) + "\" height=\"" + Px(height) +
            "\" rx=\"4\"/>\n";
    for (std::size_t r = 0; r < frame.rows.size(); ++r)
      DrawRow(body, frame.rows[r], kMargin, top + static_cast<double>(r) * kCellHeight);
    top += height + kMargin;
  }
  const std::string w = Px(width);
  const std::string h = Px(top);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\">\n"
         "<style>\n"
         "text { font-family: 'DejaVu Sans Mono', Menlo, Consolas, monospace; font-size: 16px;"
         " white-space: pre; fill: " +
         kInk +
         "; }\n"
         "text.caption { font-family: sans-serif; fill: #222222; }\n"
         ".bg { fill: #f4f4f4; }\n"
         ".screen { fill: #1c1f24; }\n"
         ".ink { fill: " +
         kInk +
         "; }\n"
         ".line { fill: none; stroke: " +
         kInk +
         "; stroke-width: 1.2; }\n"
         "</style>\n"
         "<rect class=\"bg\" width=\"100%\" height=\"100%\"/>\n" +
         body + "</svg>\n";
}

}  // namespace quorvel
