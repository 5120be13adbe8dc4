// The angle of a point and the exact orientation on the x87 type and on the software one, side by
// side: the same bits for the same arguments, as the formulas use nothing but operations the two
// types round alike. Where both types exist, that is, on x86-64.
#include "numeric/angle_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/orientation_sign.h"

#if defined(__x86_64__)
#include "numeric/extended_native.h"
#include "numeric/extended_soft.h"

namespace quorvel {
namespace {

// Arguments of every size, with long runs of equal bits now and then, and the special values.
ExtendedBits Argument(std::mt19937_64& random) {
  const int kind = static_cast<int>(random() % 8);
  const std::uint64_t bits = random();
  const std::uint64_t sign = random() % 2 == 0 ? 0 : 0x8000;
  int biased = 16383 - 70 + static_cast<int>(random() % 140);
  std::uint64_t significand = bits | (std::uint64_t{1} << 63);
  switch (kind) {
    case 0:
      significand = ~std::uint64_t{0} << (bits % 64);
      break;
    case 1:
      biased = 1 + static_cast<int>(bits % 0x7FFD);
      break;
    case 2:
      return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF)};  // infinite
    default:
      break;
  }
  return {significand, static_cast<std::uint16_t>(sign | biased)};
}

TEST(AngleKernels, GiveTheSameBitsOnBothTypes) {
  std::mt19937_64 random(99);
  const auto same = [](NativeExtended native, SoftExtended soft) {
    return native.Bits() == soft.Bits();
  };
  for (int i = 0; i < 50000; ++i) {
    const ExtendedBits y = Argument(random);
    const ExtendedBits x = Argument(random);
    const auto nativeAngle =
        angle_kernel::AngleOf(NativeExtended::FromBits(y), NativeExtended::FromBits(x));
    const auto softAngle =
        angle_kernel::AngleOf(SoftExtended::FromBits(y), SoftExtended::FromBits(x));
    ASSERT_TRUE(same(nativeAngle.radians, softAngle.radians) &&
                same(nativeAngle.degrees, softAngle.degrees))
        << std::hex << y.signExponent << ":" << y.significand << ", " << x.signExponent << ":"
        << x.significand;
  }
}

TEST(OrientationSign, IsTheSameOnBothTypes) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> offset(-3, 3);
  for (int i = 0; i < 20000; ++i) {
    // Nearly on one line, so that the exact expansion decides often.
    const double a1 = std::ldexp(static_cast<double>(random() >> 11), -20);
    const double step = std::ldexp(static_cast<double>(random() >> 11), -60);
    double c[6] = {a1, a1, a1 + step, a1 + step, a1 + 2 * step, a1 + 2 * step};
    for (double& v : c) {
      for (int k = offset(random); k != 0; k += k > 0 ? -1 : 1) {
        v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
      }
    }
    ASSERT_EQ(OrientationSignIn<NativeExtended>(c[0], c[1], c[2], c[3], c[4], c[5]),
              OrientationSignIn<SoftExtended>(c[0], c[1], c[2], c[3], c[4], c[5]));
  }
}

}  // namespace
}  // namespace quorvel
#endif
