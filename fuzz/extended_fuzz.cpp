// The software extended type against the x87 itself, bit for bit, in both its forms (on the
// compiler's 128-bit integers and on pairs of 64-bit halves, as 32-bit targets build it):
// operation sequences on four registers, each result compared as an 80-bit image, rounded to
// double, and in every comparison.
//
// Input: operands, then operations. Each operand byte says how the next bytes make a value: an
// 80-bit image whose exponent is pulled towards the hard places (subnormals, overflow, double's
// subnormals and overflow, 1) and whose significand may be a run of ones or a lone bit (ties and
// carries), a double, or an integer. Each operation byte names the operation and its registers.
//
// The program's own formulas built on the operations run on every form too, from the top three
// operation codes: the angle of a point, the exact orientation of three points, and the elements
// of a curve. Their results must agree bit for bit as well, since they are made of nothing but
// the operations checked here.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "numeric/angle_kernels.h"
#include "numeric/extended_native.h"
#include "numeric/extended_soft.h"
#include "numeric/orientation_sign.h"
#include "solver/circle.h"
#include "solver/curve_kernel.h"

namespace quorvel::fuzz {
namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kRegisters = 4;
// The operation codes from here up run the formulas; those below, the operations.
constexpr std::uint8_t kFirstFormula = 253;

struct Values {
  NativeExtended native;
  SoftExtendedOnInt128 soft;
  SoftExtendedOnPairs pairs;
};

std::string Image(const ExtendedBits& bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", bits.signExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

// An exponent near one of the places where rounding is hardest.
int HardExponent(std::uint8_t where, std::uint8_t offset) {
  const int near = offset % 96 - 48;
  switch (where % 6) {
    case 0:
      return 48 + near;  // the subnormals and the least normals
    case 1:
      return 0x7FFE - 48 + near;  // overflow
    case 2:
      return 16383 - 1074 + near;  // double's subnormals
    case 3:
      return 16383 + 1023 + near;  // double's overflow
    case 4:
      return 16383 + near;  // 1, where sums cancel
    default:
      return offset * 128;
  }
}

Values ReadOperand(ByteReader& in) {
  const std::uint8_t kind = in.Byte();
  switch (kind % 4) {
    case 0: {
      const std::uint64_t word = in.Word();
      const auto value = static_cast<std::int64_t>(word);
      return {NativeExtended(value), SoftExtendedOnInt128(value), SoftExtendedOnPairs(value)};
    }
    case 1: {
      const std::uint64_t word = in.Word();
      double value = 0;
      std::memcpy(&value, &word, sizeof value);
      return {NativeExtended(value), SoftExtendedOnInt128(value), SoftExtendedOnPairs(value)};
    }
    default: {
      const std::uint8_t where = in.Byte();
      const std::uint8_t offset = in.Byte();
      const std::uint8_t shape = in.Byte();
      const std::uint64_t word = in.Word();
      int biased = HardExponent(where, offset);
      biased = biased < 0 ? 0 : biased > 0x7FFF ? 0x7FFF : biased;
      std::uint64_t significand = word;
      const unsigned shift = shape % 64;
      switch (shape / 64) {
        case 0:
          significand = ~std::uint64_t{0} >> shift;
          break;
        case 1:
          significand = std::uint64_t{1} << shift;
          break;
        default:
          break;
      }
      // Valid encodings only: the integer bit set exactly when the exponent is not zero.
      significand = biased == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
      const auto sign = static_cast<std::uint16_t>((kind & 0x80) << 8);
      const ExtendedBits bits{significand, static_cast<std::uint16_t>(sign | biased)};
      return {NativeExtended::FromBits(bits), SoftExtendedOnInt128::FromBits(bits),
              SoftExtendedOnPairs::FromBits(bits)};
    }
  }
}

std::uint64_t DoubleBits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// One form of the software type against the x87's result.
template <typename Soft>
void CheckForm(const NativeExtended& native, const Soft& soft, const char* form,
               const char* operation, const Values& a, const Values& b) {
  const auto details = [&] {
    return std::string(operation) + " of " + Image(a.native.Bits()) + " and " +
           Image(b.native.Bits()) + ": x87 " + Image(native.Bits()) + ", software on " + form +
           " " + Image(soft.Bits());
  };
  Require(native.Bits() == soft.Bits(), "the same 80-bit result", details);
  Require(DoubleBits(static_cast<double>(native)) == DoubleBits(static_cast<double>(soft)),
          "the same double", details);
  if (native >= 0 && native < 18446744073709551616.0) {
    Require(native.ToUint64() == soft.ToUint64(), "the same whole part", details);
  }
}

void Check(const Values& value, const char* operation, const Values& a, const Values& b) {
  CheckForm(value.native, value.soft, "__int128", operation, a, b);
  CheckForm(value.native, value.pairs, "pairs", operation, a, b);
}

template <typename Soft>
void CheckFormComparisons(const Values& a, const Values& b, const Soft& x, const Soft& y,
                          const char* form) {
  const auto details = [&] {
    return Image(a.native.Bits()) + " and " + Image(b.native.Bits()) + ", software on " + form;
  };
  Require((a.native == b.native) == (x == y), "==", details);
  Require((a.native != b.native) == (x != y), "!=", details);
  Require((a.native < b.native) == (x < y), "<", details);
  Require((a.native <= b.native) == (x <= y), "<=", details);
  Require((a.native > b.native) == (x > y), ">", details);
  Require((a.native >= b.native) == (x >= y), ">=", details);
}

void CheckComparisons(const Values& a, const Values& b) {
  CheckFormComparisons(a, b, a.soft, b.soft, "__int128");
  CheckFormComparisons(a, b, a.pairs, b.pairs, "pairs");
}

// A point on the circle of centre (a, b) and radius r at an angle of `turns` of a full turn.
Point OnCircle(double a, double b, double r, double turns) {
  const double angle = 6.283185307179586 * turns;
  return {a + r * std::cos(angle), b + r * std::sin(angle)};
}

std::string DoubleImage(double x) {
  char text[48];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// The curve's elements on both types from one triangle and one stored centre and radius.
void CheckCurve(const Triangle& points, double centerA, double centerB, double radius) {
  const auto details = [&] {
    std::string text = "points";
    for (const Point& p : points) {
      text += " " + DoubleImage(p.a) + " " + DoubleImage(p.b);
    }
    return text + ", centre " + DoubleImage(centerA) + " " + DoubleImage(centerB) + ", radius " +
           DoubleImage(radius);
  };
  for (const AxisLabels labels : {AxisLabels::kNorthEast, AxisLabels::kXY}) {
    const auto native =
        curve_kernel::CurveElementsIn<NativeExtended>(points, centerA, centerB, radius, labels);
    const auto onInt128 = curve_kernel::CurveElementsIn<SoftExtendedOnInt128>(
        points, centerA, centerB, radius, labels);
    const auto onPairs = curve_kernel::CurveElementsIn<SoftExtendedOnPairs>(
        points, centerA, centerB, radius, labels);
    for (const auto* soft : {&onInt128, &onPairs}) {
      Require(native.has_value() == soft->has_value(), "the same curve or none", details);
      if (!native) {
        continue;
      }
      const auto& s = **soft;
      const auto same = [](std::optional<double> x, std::optional<double> y) {
        return x.has_value() == y.has_value() && (!x || DoubleBits(*x) == DoubleBits(*y));
      };
      Require(same(native->deltaDegrees, s.deltaDegrees), "the same central angle", details);
      Require(same(native->arcLength, s.arcLength), "the same arc length", details);
      Require(same(native->longChord, s.longChord), "the same long chord", details);
      Require(same(native->tangent, s.tangent), "the same tangent", details);
      Require(same(native->external, s.external), "the same external distance", details);
      Require(same(native->middleOrdinate, s.middleOrdinate), "the same middle ordinate", details);
      Require(native->turn == s.turn, "the same turn", details);
      Require(same(native->chordDirectionDegrees, s.chordDirectionDegrees),
              "the same chord direction", details);
    }
  }
}

// One of the formulas of the top operation codes, on registers a and b and further input.
// Returns the register value to keep, where the formula has one.
Values RunFormula(std::uint8_t code, const Values& a, const Values& b, const Values (&registers)[4],
                  ByteReader& in) {
  switch (code) {
    case 253: {
      const auto native = angle_kernel::AngleOf(a.native, b.native);
      const auto soft = angle_kernel::AngleOf(a.soft, b.soft);
      const auto pairs = angle_kernel::AngleOf(a.pairs, b.pairs);
      Check({native.degrees, soft.degrees, pairs.degrees}, "angle in degrees", a, b);
      return {native.radians, soft.radians, pairs.radians};
    }
    case 254: {
      // Three points from the registers as stored doubles, point 2 moved along the line of the
      // others by a fraction from the input, so that they are often nearly on one line.
      const double a1 = static_cast<double>(registers[0].native);
      const double b1 = static_cast<double>(registers[1].native);
      const double a3 = static_cast<double>(registers[2].native);
      const double b3 = static_cast<double>(registers[3].native);
      const double t = in.Byte() / 256.0;
      const double nudge = static_cast<double>(static_cast<std::int8_t>(in.Byte()));
      const double a2 = a1 + t * (a3 - a1);
      const double b2 = b1 + t * (b3 - b1) + nudge * 0x1p-60 * b1;
      const int native = OrientationSignIn<NativeExtended>(a1, b1, a2, b2, a3, b3);
      const int soft = OrientationSignIn<SoftExtendedOnInt128>(a1, b1, a2, b2, a3, b3);
      const int pairs = OrientationSignIn<SoftExtendedOnPairs>(a1, b1, a2, b2, a3, b3);
      Require(native == soft && native == pairs, "the same orientation", [&] {
        return DoubleImage(a1) + " " + DoubleImage(b1) + " " + DoubleImage(a2) + " " +
               DoubleImage(b2) + " " + DoubleImage(a3) + " " + DoubleImage(b3);
      });
      return a;
    }
    default: {
      // A curve: the centre and the radius from registers a and b and the input, the points at
      // angles from the input, then the solver's own centre and radius for them, and the given
      // ones as well.
      const double centerA = static_cast<double>(a.native);
      const double centerB = static_cast<double>(b.native);
      const double radius = std::fabs(static_cast<double>(registers[3].native));
      const double start = in.Byte() / 256.0;
      const double delta = (in.Byte() * 256.0 + in.Byte() + 1) / 65538.0;
      const double fraction = (in.Byte() + 1) / 258.0;
      const Triangle points{OnCircle(centerA, centerB, radius, start),
                            OnCircle(centerA, centerB, radius, start + fraction * delta),
                            OnCircle(centerA, centerB, radius, start + delta)};
      const CircleSolution circle = SolveCircle(points);
      if (circle.outcome == CircleOutcome::kCircle) {
        CheckCurve(points, circle.centerA, circle.centerB, circle.radius);
      }
      CheckCurve(points, centerA, centerB, radius);
      return a;
    }
  }
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader in(data, size);
  Values registers[kRegisters];
  for (Values& r : registers) {
    r = ReadOperand(in);
    Check(r, "load", r, r);
  }
  while (!in.AtEnd()) {
    const std::uint8_t code = in.Byte();
    const std::uint8_t places = in.Byte();
    Values& target = registers[places % kRegisters];
    const Values a = registers[(places / 4) % kRegisters];
    const Values b = registers[(places / 16) % kRegisters];
    if (code >= kFirstFormula) {
      target = RunFormula(code, a, b, registers, in);
      continue;
    }
    Values result;
    const char* name = "";
    switch (code % 10) {
      case 0:
        result = {a.native + b.native, a.soft + b.soft, a.pairs + b.pairs};
        name = "+";
        break;
      case 1:
        result = {a.native - b.native, a.soft - b.soft, a.pairs - b.pairs};
        name = "-";
        break;
      case 2:
        result = {a.native * b.native, a.soft * b.soft, a.pairs * b.pairs};
        name = "*";
        break;
      case 3:
        result = {a.native / b.native, a.soft / b.soft, a.pairs / b.pairs};
        name = "/";
        break;
      case 4:
        result = {Sqrt(a.native), Sqrt(a.soft), Sqrt(a.pairs)};
        name = "sqrt";
        break;
      case 5:
        result = {-a.native, -a.soft, -a.pairs};
        name = "negation";
        break;
      case 6:
        result = {Abs(a.native), Abs(a.soft), Abs(a.pairs)};
        name = "abs";
        break;
      case 7: {
        // Stored to double and read back, as a formula's result is.
        const double stored = static_cast<double>(a.native);
        result = {NativeExtended(stored), SoftExtendedOnInt128(stored),
                  SoftExtendedOnPairs(stored)};
        name = "store";
        break;
      }
      case 8:
        result = ReadOperand(in);
        name = "load";
        break;
      default:
        CheckComparisons(a, b);
        continue;
    }
    Check(result, name, a, b);
    target = result;
  }
  return 0;
}
