#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quorvel_run.h"
#include "sketch/draw_sketch.h"
#include "sketch/sketch_grid.h"
#include "sketch/status_lines.h"
#include "solver/circle.h"
#include "support/picture_text.h"

namespace quorvel::e2e {
namespace {

namespace fs = std::filesystem;

bool Blank(const std::string& area) {
  return area.find_first_not_of(" |\n") == std::string::npos;
}

// Waits for the top-left 80x25 cells to show the entry screen as the program first draws it.
bool ShowsEntryScreen(PtySession& session) {
  return session.WaitFor([&] { return Area(session, 1, 25, 1, 80) == kEntryScreen.substr(1); });
}

// The third worked triangle, each coordinate ended by Enter, back in field 1.
const std::vector<std::string> kTriangle = {"3", "\r", "7", "\r", "3", "\r",
                                            "1", "\r", "5", "\r", "1", "\r"};

// Types keys one at a time, each once the program waits for it: keys typed while it is busy
// would be discarded.
bool TypeKeys(PtySession& session, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    session.Send(key);
    if (!session.WaitIdle())
      return false;
  }
  return true;
}

// A folder for the printer files, removed however the test ends.
struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-sketch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path = pattern;
  }
  ~TempFolder() {
    if (!path.empty())
      fs::remove_all(path);
  }
  fs::path path;
};

// The same keys on a terminal of 80x25 and on larger ones, each waited on until every program
// has answered it: in every state the larger terminals' top-left 80x25 cells must be the
// screen, cell for cell, and nothing of the panel may stand in column 81 or row 26.
class Twins {
 public:
  explicit Twins(const fs::path& printer) {
    for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{40, 130}, std::pair{40, 90}}) {
      PtySession::Options options;
      options.rows = rows;
      options.cols = cols;
      options.env = {"QUORVEL_PRINTER=" + printer.string() + std::to_string(cols)};
      sessions_.push_back(StartQuorvel(options));
    }
  }

  PtySession& Small() { return *sessions_[0]; }
  PtySession& Wide() { return *sessions_[1]; }
  PtySession& Tall() { return *sessions_[2]; }

  ::testing::AssertionResult Start() {
    for (auto& session : sessions_)
      if (!ShowsEntryScreen(*session))
        return ::testing::AssertionFailure() << "no entry screen:\n" << session->Picture();
    return Same("start");
  }

  ::testing::AssertionResult Press(const std::string& key) {
    for (auto& session : sessions_)
      session->Send(key);
    for (auto& session : sessions_)
      if (!session->WaitIdle())
        return ::testing::AssertionFailure() << "no answer to a key";
    return Same(key);
  }

 private:
  ::testing::AssertionResult Same(const std::string& step) {
    const std::string screen = Area(Small(), 1, 25, 1, 80);
    for (std::size_t i = 1; i < sessions_.size(); ++i) {
      PtySession& session = *sessions_[i];
      const std::string area = Area(session, 1, 25, 1, 80);
      if (area != screen)
        return ::testing::AssertionFailure() << "after " << ::testing::PrintToString(step) << " at "
                                             << session.Cols() << " columns:\n"
                                             << area << "instead of\n"
                                             << screen;
      if (!Blank(Area(session, 1, session.Rows(), 81, 81)) || !Blank(Area(session, 26, 26, 1, 81)))
        return ::testing::AssertionFailure() << "the panel touches the screen:\n"
                                             << session.Picture();
    }
    return ::testing::AssertionSuccess();
  }

  std::vector<std::unique_ptr<PtySession>> sessions_;
};

TEST(SketchPanelTest, TheScreenIsTodaysInEveryStateBesideThePanel) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  Twins twins(folder.path / "report");
  ASSERT_TRUE(twins.Start());
  for (const std::string& key : kTriangle)
    ASSERT_TRUE(twins.Press(key));
  for (const std::string& key :
       {std::string(keys::kF6), std::string(keys::kF6), std::string(keys::kF10),
        std::string("\x1bOR"), std::string("2"), std::string(keys::kEnter),  // F3, 2 places
        std::string("\x1b[18~"), std::string(" "),                           // F7, printed
        std::string(keys::kDown), std::string("4"), std::string(keys::kRight),
        std::string("\x1b[200~10\t20\r\x1b[201~"),  // a paste
        std::string("\x1b[15~")})                   // F5
    ASSERT_TRUE(twins.Press(key));
  // The printed line stayed until F5, which keeps it too: it is the run's last outcome.
  EXPECT_NE(twins.Wide().Row(40).find("printed on " + (folder.path / "report130").string()),
            std::string::npos)
      << twins.Wide().Picture();
}

// Whether the bottom rows of the panel at columns left.. show the status whole, as the sketch
// lays it out for the panel's width.
bool ShowsStatus(const PtySession& session, int left, int width, const std::string& status) {
  const std::vector<std::u32string> rows = StatusLines(status, width);
  const int first = session.Rows() - static_cast<int>(rows.size()) + 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::u32string wanted = rows[i];
    wanted.resize(static_cast<std::size_t>(width), U' ');
    const std::u32string shown = CodePoints(session.Row(first + static_cast<int>(i)));
    if (shown.substr(static_cast<std::size_t>(left - 1), wanted.size()) != wanted)
      return false;
  }
  return true;
}

// The reason is read whole: where the panel is narrower than it, it wraps onto the rows above.
TEST(SketchPanelTest, APrinterFaultIsTheStatusWhileItsMessageShows) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  Twins twins(folder.path / "absent" / "report");
  ASSERT_TRUE(twins.Start());
  for (const std::string& key : kTriangle)
    ASSERT_TRUE(twins.Press(key));
  for (const char* key : {"\x1b[21~", "\x1b[18~", " "})  // F10, F7, any key
    ASSERT_TRUE(twins.Press(key));
  ASSERT_NE(twins.Small().Row(25).find("Printer needs attention"), std::string::npos);
  const auto reason = [&](int cols) {
    return "printer " + (folder.path / "absent" / "report").string() + std::to_string(cols) +
           ": No such file or directory";
  };
  ASSERT_GT(reason(130).size(), 49u) << "longer than the panel is wide";
  EXPECT_TRUE(ShowsStatus(twins.Wide(), 82, 49, reason(130))) << twins.Wide().Picture();
  EXPECT_TRUE(ShowsStatus(twins.Tall(), 1, 79, reason(90))) << twins.Tall().Picture();
  ASSERT_TRUE(twins.Press(" "));
  EXPECT_TRUE(ShowsStatus(twins.Wide(), 82, 49, reason(130))) << "kept after the message";
}

// The printer's name is outside text, made printable once where the fault is worded: the panel
// shows it as standard error would, not escaped a second time.
TEST(SketchPanelTest, AnEscapeInThePrintersNameIsShownEscapedOnce) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  options.env = {"QUORVEL_PRINTER=" + (folder.path / "a\x1b[2Jb" / "report").string()};
  auto session = StartQuorvel(options);
  ASSERT_TRUE(ShowsEntryScreen(*session));
  ASSERT_TRUE(TypeKeys(*session, kTriangle));
  ASSERT_TRUE(TypeKeys(*session, {std::string(keys::kF10), std::string(keys::kF7), " "}));
  const std::string reason =
      "printer " + (folder.path / "a\\x1B[2Jb" / "report").string() + ": No such file or directory";
  EXPECT_TRUE(session->WaitFor([&] { return ShowsStatus(*session, 82, 49, reason); }))
      << session->Picture();
}

// The elements of the triangle's curve at the 4 places the program starts with: a half circle,
// so without a tangent length or an external distance.
const std::vector<SketchElement> kTriangleElements = {{"Δ", "180°00'00.0\""},
                                                      {"Δ", "180°"},
                                                      {"L", "9.9346"},
                                                      {"LC", "6.3246"},
                                                      {"M", "3.1623"},
                                                      {"turn", "right"},
                                                      {"chord", "N 71°33'54.2\" W"},
                                                      {"az", "288.4349°"}};

// The panel the sketch library draws for the triangle, its circle and its elements, row by row,
// for cells of that shape.
std::string ExpectedPanel(int width, int height, double cellAspect = 2) {
  SketchInput input;
  input.entries = {"3", "7", "3", "1", "5", "1"};
  input.elements = kTriangleElements;
  const CircleSolution solved = SolveCircle({Point{3, 7}, Point{3, 1}, Point{5, 1}});
  input.solution = {SketchSolution::Kind::kCircle, solved.centerA, solved.centerB, solved.radius};
  const SketchGrid grid = DrawSketch(input, width, height, SketchGlyphs::kUnicode, cellAspect);
  std::string picture;
  for (int row = 0; row < grid.height(); ++row) {
    for (char32_t c : grid.Row(row))
      AppendUtf8(picture, c);
    picture += "|\n";
  }
  return picture;
}

TEST(SketchPanelTest, ThePanelStandsRightOfTheScreenOrBelowItAsTheSizeAllows) {
  for (const auto& [rows, cols] : {std::pair{40, 130}, std::pair{40, 90}}) {
    PtySession::Options options;
    options.rows = rows;
    options.cols = cols;
    auto session = StartQuorvel(options);
    ASSERT_TRUE(ShowsEntryScreen(*session));
    const bool right = cols >= 111;
    const int top = right ? 1 : 27;
    const int left = right ? 82 : 1;
    const int last = right ? cols : 79;
    ASSERT_TRUE(TypeKeys(*session, kTriangle));
    session->Send(keys::kF10);
    ASSERT_TRUE(
        session->WaitFor([&] { return session->Row(25).find("[F7] Print") != std::string::npos; }));
    ASSERT_TRUE(session->WaitFor([&] {
      return Area(*session, top, rows, left, last) ==
             ExpectedPanel(last - left + 1, rows - top + 1);
    })) << session->Picture();
    // Nothing beside the panel: the screen's column 80, and the cells between it and the panel.
    if (right) {
      EXPECT_TRUE(Blank(Area(*session, 1, rows, 80, 81)));
      EXPECT_TRUE(Blank(Area(*session, 26, rows, 1, 81)));
    } else {
      EXPECT_TRUE(Blank(Area(*session, 1, rows, 80, cols)));
      EXPECT_TRUE(Blank(Area(*session, 26, 26, 1, cols)));
    }
  }
}

// The elements stand under the picture from F10 on, and go with the circle once an entry no
// longer reads as the point it was solved for.
TEST(SketchPanelTest, TheCurvesElementsShowAfterF10UntilAnEntryChanges) {
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(ShowsEntryScreen(*session));
  const auto panelHolds = [&](const std::string& text) {
    return Area(*session, 1, 40, 82, 130).find(text) != std::string::npos;
  };
  ASSERT_TRUE(TypeKeys(*session, kTriangle));
  EXPECT_FALSE(panelHolds("LC")) << "no elements before F10";
  session->Send(keys::kF10);
  ASSERT_TRUE(session->WaitFor([&] { return panelHolds("L     9.9346            LC   6.3246"); }))
      << session->Picture();
  ASSERT_TRUE(session->WaitIdle());
  for (const char* row :
       {"Δ     180°00'00.0\"      Δ    180°", "M     3.1623            turn right",
        "chord N 71°33'54.2\" W   az   288.4349°"})
    EXPECT_TRUE(panelHolds(row)) << row << " in\n" << session->Picture();
  ASSERT_TRUE(TypeKeys(*session, {std::string(keys::kEsc)}));
  EXPECT_TRUE(panelHolds("LC   6.3246")) << "the entries still read as the points solved";
  ASSERT_TRUE(TypeKeys(*session, {"4", std::string(keys::kEnter)}));  // N1 becomes 34
  EXPECT_TRUE(session->WaitFor([&] { return !panelHolds("LC") && !panelHolds("turn"); }))
      << session->Picture();
}

TEST(SketchPanelTest, OnlyLeavingAFieldDrawsThePointTypedKeysSendWhatTheySendToday) {
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(ShowsEntryScreen(*session));
  const auto press = [&](std::string_view key, const std::string& row6) {
    session->Send(key);
    return session->WaitFor([&] { return Area(*session, 6, 6, 1, 80) == row6 + "|\n"; });
  };
  ASSERT_TRUE(press("3", EntryRow({"N1", "3", true}, {"E1", ""})));
  ASSERT_TRUE(press(keys::kEnter, EntryRow({"N1", "3"}, {"E1", "", true})));
  ASSERT_TRUE(press("7", EntryRow({"N1", "3"}, {"E1", "7", true})));
  ASSERT_TRUE(session->WaitIdle());
  EXPECT_EQ(Area(*session, 1, 38, 82, 130).find('1'), std::string::npos)
      << "a typed key does not draw";
  session->Send(keys::kEnter);
  EXPECT_TRUE(session->WaitFor([&] {
    return Area(*session, 1, 38, 82, 130).find('1') != std::string::npos;
  })) << session->Picture();
}

TEST(SketchPanelTest, WithoutUtf8ThePanelIsAscii) {
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  options.env = {"LANG=C"};
  auto session = StartQuorvel(options);
  ASSERT_TRUE(
      session->WaitFor([&] { return session->Row(25).find("[F10]") != std::string::npos; }));
  ASSERT_TRUE(TypeKeys(*session, kTriangle));
  session->Send(keys::kF10);
  // The elements' rows come after the picture's: once they show, the panel is whole.
  ASSERT_TRUE(session->WaitFor([&] {
    const std::string panel = Area(*session, 1, 40, 82, 130);
    return panel.find('+') != std::string::npos && panel.find("^N >E") != std::string::npos &&
           panel.find("delta 180d00'00.0\"      delta 180 deg") != std::string::npos;
  })) << session->Picture();
  ASSERT_TRUE(session->WaitIdle());
  const std::string panel = Area(*session, 1, 40, 82, 130);
  EXPECT_NE(panel.find('.'), std::string::npos) << "the rest of the circle";
  EXPECT_NE(panel.find(':'), std::string::npos) << "the arc from point 1 through 2 to 3";
  for (char c : panel)
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << panel;
}

TEST(SketchPanelTest, ResizingTo80x25RemovesThePanelAndBackDrawsItAgain) {
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(ShowsEntryScreen(*session));
  ASSERT_TRUE(TypeKeys(*session, kTriangle));
  const std::string screen = Area(*session, 1, 25, 1, 80);
  const std::string panel = Area(*session, 1, 40, 82, 130);
  ASSERT_FALSE(Blank(panel));

  session->Resize(25, 80);
  ASSERT_TRUE(session->WaitFor([&] { return session->Picture() == screen; })) << session->Picture();
  session->Resize(40, 130);
  EXPECT_TRUE(session->WaitFor([&] {
    return Area(*session, 1, 25, 1, 80) == screen && Area(*session, 1, 40, 82, 130) == panel;
  })) << session->Picture();
  session->Resize(40, 90);
  EXPECT_TRUE(session->WaitFor([&] {
    return Blank(Area(*session, 1, 40, 81, 90)) &&
           Area(*session, 27, 40, 1, 79).find('1') != std::string::npos;
  })) << session->Picture();
}

// The circle's width and height on the screen, in pixels, from the braille dots of the panel at
// the right of a terminal with cells of cellWidth x cellHeight pixels; the legend and status rows
// left out, as the bar is braille too.
struct Extent {
  double wide = 0;
  double high = 0;
};
Extent CircleExtent(const PtySession& session, double cellWidth, double cellHeight) {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;  // in dots
  for (int row = 1; row <= session.Rows() - 2; ++row) {
    const std::u32string cells = CodePoints(session.Row(row));
    for (std::size_t col = 81; col < cells.size(); ++col) {
      const char32_t c = cells[col];
      if (c < U'\u2800' || c > U'\u28FF')
        continue;
      static constexpr int kBitX[8] = {0, 0, 0, 1, 1, 1, 0, 1};
      static constexpr int kBitY[8] = {0, 1, 2, 0, 1, 2, 3, 3};
      for (int bit = 0; bit < 8; ++bit) {
        if (((c - U'\u2800') & (1u << bit)) == 0)
          continue;
        const int x = 2 * static_cast<int>(col) + kBitX[bit];
        const int y = 4 * (row - 1) + kBitY[bit];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0)
    return {};
  return {(right - left + 1) * cellWidth / 2, (bottom - top + 1) * cellHeight / 4};
}

// kitty's default cell of 9x20 pixels, said in the window size the kernel reports or only in the
// answer to the cell-size query: either way the circle is as wide as it is high, to a dot. A
// change of font size comes with a resize, which takes the new shape.
TEST(SketchPanelTest, ACircleIsRoundInCellsOf9x20Pixels) {
  using Told = PtySession::Options::CellSizeTold;
  for (Told told : {Told::kInWindowSize, Told::kInAnswer}) {
    SCOPED_TRACE(told == Told::kInWindowSize ? "in the window size" : "in the answer");
    PtySession::Options options;
    options.rows = 40;
    options.cols = 130;
    options.cellPixelWidth = 9;
    options.cellPixelHeight = 20;
    options.cellSizeTold = told;
    auto session = StartQuorvel(options);
    ASSERT_TRUE(ShowsEntryScreen(*session));
    ASSERT_TRUE(TypeKeys(*session, kTriangle));
    session->Send(keys::kF10);
    ASSERT_TRUE(session->WaitFor([&] {
      return Area(*session, 1, 40, 82, 130) == ExpectedPanel(49, 40, 20.0 / 9);
    })) << session->Picture();
    const Extent round = CircleExtent(*session, 9, 20);
    EXPECT_GT(round.wide, 300);
    EXPECT_LE(std::abs(round.wide - round.high), 5) << round.wide << "x" << round.high << " px";

    if (told != Told::kInWindowSize)
      continue;
    session->SetCellPixels(11, 20);
    session->Resize(40, 130);
    ASSERT_TRUE(session->WaitFor([&] {
      return Area(*session, 1, 40, 82, 130) == ExpectedPanel(49, 40, 20.0 / 11);
    })) << session->Picture();
    const Extent squat = CircleExtent(*session, 11, 20);
    EXPECT_LE(std::abs(squat.wide - squat.high), 5.5) << squat.wide << "x" << squat.high << " px";
  }
}

}  // namespace
}  // namespace quorvel::e2e
