#include "terminal/panel_place.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel {
namespace {

struct PlaceCase {
  int lines;
  int cols;
  std::optional<PanelPlace> place;
};

TEST(PanelPlaceTest, RightFrom111ColumnsElseBelowFrom35RowsElseNowhere) {
  const PlaceCase cases[] = {
      {25, 80, std::nullopt},
      {25, 110, std::nullopt},               // 29 columns beyond column 81
      {25, 111, PanelPlace{0, 81, 30, 25}},  // columns 82 to 111
      {24, 111, PanelPlace{0, 81, 30, 24}},  // a terminal one row short still has it
      {40, 130, PanelPlace{0, 81, 49, 40}},  // all the way down
      {34, 110, std::nullopt},               // 9 rows below the screen
      {35, 80, PanelPlace{26, 0, 79, 9}},    // rows 27 to 35, columns 1 to 79
      {40, 90, PanelPlace{26, 0, 79, 14}},
      {60, 200, PanelPlace{0, 81, 119, 60}},  // right wins where both would fit
      {0, 0, std::nullopt},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(PanelPlaceFor(c.lines, c.cols), c.place) << c.cols << "x" << c.lines;
}

}  // namespace
}  // namespace quorvel
