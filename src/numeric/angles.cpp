/*
 * Runs the angle template on Extended, y before x throughout.
 */
#include "numeric/angles.h"

namespace quorvel {

PolarAngle AngleOf(Extended y, Extended x) {
  return angle_kernel::AngleOf(y, x);
}

}  // namespace quorvel
