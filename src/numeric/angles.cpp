#include "numeric/angles.h"

namespace quorvel {

PolarAngle AngleOf(Extended y, Extended x) {
  return angle_kernel::AngleOf(y, x);
}

Extended Sine(Extended x) {
  return angle_kernel::Sine(x);
}

Extended Cosine(Extended x) {
  return angle_kernel::Cosine(x);
}

Extended Tangent(Extended x) {
  return angle_kernel::Tangent(x);
}

}  // namespace quorvel
