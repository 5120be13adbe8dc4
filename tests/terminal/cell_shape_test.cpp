#include "terminal/cell_shape.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The kernel's pixel size wins, then the terminal's answer, then 2; a resize takes the kernel's
// new size, and a source that stops saying, or says what no font has, leaves the next one.
TEST(CellShapeTest, TakesTheKernelsPixelsThenTheAnswerThen2) {
  CellShape shape;
  EXPECT_EQ(shape.Aspect(), 2);
  EXPECT_FALSE(shape.TakeWindow(0, 0));  // no pixels reported
  EXPECT_TRUE(shape.TakeAnswer(9, 20));
  EXPECT_DOUBLE_EQ(shape.Aspect(), 20.0 / 9);
  EXPECT_TRUE(shape.TakeWindow(11, 22));  // 1430x880 pixels in 130x40 cells, say
  EXPECT_EQ(shape.Aspect(), 2);
  EXPECT_TRUE(shape.TakeWindow(10, 18));
  EXPECT_DOUBLE_EQ(shape.Aspect(), 1.8);
  EXPECT_FALSE(shape.TakeAnswer(8, 16)) << "the kernel's still wins";
  EXPECT_TRUE(shape.TakeWindow(0, 0));
  EXPECT_EQ(shape.Aspect(), 2) << "the answer of 8x16";
  EXPECT_TRUE(shape.TakeAnswer(9, 20));
  for (const auto& [width, height] :
       {std::pair{1.0, 100.0}, std::pair{100.0, 1.0}, std::pair{-9.0, 20.0}, std::pair{9.0, 0.0}}) {
    shape.TakeWindow(width, height);
    EXPECT_DOUBLE_EQ(shape.Aspect(), 20.0 / 9) << width << "x" << height;
  }
}

}  // namespace
}  // namespace quorvel
