#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quorvel_run.h"
#include "sketch/draw_sketch.h"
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
  EXPECT_EQ(twins.Wide().Row(40).substr(81, 8), "printer ") << twins.Wide().Picture();
  EXPECT_EQ(twins.Tall().Row(40).substr(0, 8), "printer ") << twins.Tall().Picture();
  ASSERT_TRUE(twins.Press(" "));
  EXPECT_EQ(twins.Wide().Row(40).substr(81, 8), "printer ") << "kept after the message";
}

// The panel the sketch library draws for the triangle and its circle, row by row.
std::string ExpectedPanel(int width, int height) {
  SketchInput input;
  input.entries = {"3", "7", "3", "1", "5", "1"};
  const CircleSolution solved = SolveCircle({Point{3, 7}, Point{3, 1}, Point{5, 1}});
  input.solution = {SketchSolution::Kind::kCircle, solved.centerA, solved.centerB, solved.radius};
  const SketchGrid grid = DrawSketch(input, width, height, SketchGlyphs::kUnicode);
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
  ASSERT_TRUE(session->WaitFor([&] {
    const std::string panel = Area(*session, 1, 40, 82, 130);
    return panel.find('+') != std::string::npos && panel.find("^N >E") != std::string::npos;
  })) << session->Picture();
  const std::string panel = Area(*session, 1, 40, 82, 130);
  EXPECT_NE(panel.find('.'), std::string::npos);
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

}  // namespace
}  // namespace quorvel::e2e
