#pragma once

#include "numeric/angle_kernels.h"
#include "numeric/extended.h"

namespace quorvel {

// The program's own angle functions, in Extended operations only, so that the x87 and the
// software type give the same bits for them (numeric/angle_kernels.h says how, and how closely).
using PolarAngle = angle_kernel::PolarAngleIn<Extended>;

// The angle from the positive first axis to the point (x, y), counter-clockwise when the second
// axis lies a quarter turn counter-clockwise from the first: [0, 2 pi) in radians and [0, 360)
// in degrees, either of which may come out as the full turn for an angle less than half a unit
// below it. The origin gives 0.
PolarAngle AngleOf(Extended y, Extended x);

// The sine, cosine and tangent of x from 0 to below pi (a half angle of an arc), and a NaN
// outside.
Extended Sine(Extended x);
Extended Cosine(Extended x);
Extended Tangent(Extended x);

}  // namespace quorvel
