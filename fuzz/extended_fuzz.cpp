// The software extended type against the x87 itself, bit for bit: operation sequences on four
// registers, each result compared as an 80-bit image, rounded to double, and in every comparison.
//
// Input: operands, then operations. Each operand byte says how the next bytes make a value: an
// 80-bit image whose exponent is pulled towards the hard places (subnormals, overflow, double's
// subnormals and overflow, 1) and whose significand may be a run of ones or a lone bit (ties and
// carries), a double, or an integer. Each operation byte names the operation and its registers.
//
// The program's own formulas built on the operations run on both types too, from the top three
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

struct Pair {
  NativeExtended native;
  SoftExtended soft;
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

Pair ReadOperand(ByteReader& in) {
  const std::uint8_t kind = in.Byte();
  switch (kind % 4) {
    case 0: {
      const std::uint64_t word = in.Word();
      const auto value = static_cast<std::int64_t>(word);
      return {NativeExtended(value), SoftExtended(value)};
    }
    case 1: {
      const std::uint64_t word = in.Word();
      double value = 0;
      std::memcpy(&value, &word, sizeof value);
      return {NativeExtended(value), SoftExtended(value)};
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
      return {NativeExtended::FromBits(bits), SoftExtended::FromBits(bits)};
    }
  }
}

void Check(const Pair& value, const char* operation, const Pair& a, const Pair& b) {
  const auto details = [&] {
    return std::string(operation) + " of " + Image(a.native.Bits()) + " and " +
           Image(b.native.Bits()) + ": x87 " + Image(value.native.Bits()) + ", software " +
           Image(value.soft.Bits());
  };
  Require(value.native.Bits() == value.soft.Bits(), "the same 80-bit result", details);
  const double native = static_cast<double>(value.native);
  const double soft = static_cast<double>(value.soft);
  std::uint64_t nativeBits = 0;
  std::uint64_t softBits = 0;
  std::memcpy(&nativeBits, &native, sizeof nativeBits);
  std::memcpy(&softBits, &soft, sizeof softBits);
  Require(nativeBits == softBits, "the same double", details);
  if (value.native >= 0 && value.native < 18446744073709551616.0) {
    Require(value.native.ToUint64() == value.soft.ToUint64(), "the same whole part", details);
  }
}

void CheckComparisons(const Pair& a, const Pair& b) {
  const auto details = [&] { return Image(a.native.Bits()) + " and " + Image(b.native.Bits()); };
  Require((a.native == b.native) == (a.soft == b.soft), "==", details);
  Require((a.native != b.native) == (a.soft != b.soft), "!=", details);
  Require((a.native < b.native) == (a.soft < b.soft), "<", details);
  Require((a.native <= b.native) == (a.soft <= b.soft), "<=", details);
  Require((a.native > b.native) == (a.soft > b.soft), ">", details);
  Require((a.native >= b.native) == (a.soft >= b.soft), ">=", details);
}

// A point on the circle of centre (a, b) and radius r at an angle of `turns` of a full turn.
Point OnCircle(double a, double b, double r, double turns) {
  const double angle = 6.283185307179586 * turns;
  return {a + r * std::cos(angle), b + r * std::sin(angle)};
}

std::uint64_t DoubleBits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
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
    const auto soft =
        curve_kernel::CurveElementsIn<SoftExtended>(points, centerA, centerB, radius, labels);
    Require(native.has_value() == soft.has_value(), "the same curve or none", details);
    if (!native) {
      continue;
    }
    const auto same = [](std::optional<double> x, std::optional<double> y) {
      return x.has_value() == y.has_value() && (!x || DoubleBits(*x) == DoubleBits(*y));
    };
    Require(same(native->deltaDegrees, soft->deltaDegrees), "the same central angle", details);
    Require(same(native->arcLength, soft->arcLength), "the same arc length", details);
    Require(same(native->longChord, soft->longChord), "the same long chord", details);
    Require(same(native->tangent, soft->tangent), "the same tangent", details);
    Require(same(native->external, soft->external), "the same external distance", details);
    Require(same(native->middleOrdinate, soft->middleOrdinate), "the same middle ordinate",
            details);
    Require(native->turn == soft->turn, "the same turn", details);
    Require(same(native->chordDirectionDegrees, soft->chordDirectionDegrees),
            "the same chord direction", details);
  }
}

// One of the formulas of the top operation codes, on registers a and b and further input.
// Returns the register value to keep, where the formula has one.
Pair RunFormula(std::uint8_t code, const Pair& a, const Pair& b, const Pair (&registers)[4],
                ByteReader& in) {
  switch (code) {
    case 253: {
      const auto native = angle_kernel::AngleOf(a.native, b.native);
      const auto soft = angle_kernel::AngleOf(a.soft, b.soft);
      Check({native.degrees, soft.degrees}, "angle in degrees", a, b);
      return {native.radians, soft.radians};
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
      const int soft = OrientationSignIn<SoftExtended>(a1, b1, a2, b2, a3, b3);
      Require(native == soft, "the same orientation", [&] {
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
  Pair registers[kRegisters];
  for (Pair& r : registers) {
    r = ReadOperand(in);
    Check(r, "load", r, r);
  }
  while (!in.AtEnd()) {
    const std::uint8_t code = in.Byte();
    const std::uint8_t places = in.Byte();
    Pair& target = registers[places % kRegisters];
    const Pair a = registers[(places / 4) % kRegisters];
    const Pair b = registers[(places / 16) % kRegisters];
    if (code >= kFirstFormula) {
      target = RunFormula(code, a, b, registers, in);
      continue;
    }
    Pair result;
    const char* name = "";
    switch (code % 10) {
      case 0:
        result = {a.native + b.native, a.soft + b.soft};
        name = "+";
        break;
      case 1:
        result = {a.native - b.native, a.soft - b.soft};
        name = "-";
        break;
      case 2:
        result = {a.native * b.native, a.soft * b.soft};
        name = "*";
        break;
      case 3:
        result = {a.native / b.native, a.soft / b.soft};
        name = "/";
        break;
      case 4:
        result = {Sqrt(a.native), Sqrt(a.soft)};
        name = "sqrt";
        break;
      case 5:
        result = {-a.native, -a.soft};
        name = "negation";
        break;
      case 6:
        result = {Abs(a.native), Abs(a.soft)};
        name = "abs";
        break;
      case 7: {
        // Stored to double and read back, as a formula's result is.
        const double stored = static_cast<double>(a.native);
        result = {NativeExtended(stored), SoftExtended(stored)};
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
