#pragma once

#include "numeric/angle_kernels.h"
#include "numeric/extended.h"

namespace quorvel {

// The program's own angle function, in Extended operations only, so that the x87 and the software
// type give the same bits for it (numeric/angle_kernels.h says how, and how closely).
using PolarAngle = angle_kernel::PolarAngleIn<Extended>;

// The angle from the positive first axis to the point (x, y), counter-clockwise when the second
// axis lies a quarter turn counter-clockwise from the first: [0, 2 pi) in radians and [0, 360)
// in degrees, either of which may come out as the full turn for an angle less than half a unit
// below it. The origin gives 0.
PolarAngle AngleOf(Extended y, Extended x);

}  // namespace quorvel
