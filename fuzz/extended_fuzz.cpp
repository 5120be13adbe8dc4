// The software extended type against the x87 itself, bit for bit, in both its forms (on the
// compiler's 128-bit integers and on pairs of 64-bit halves, as 32-bit targets build it):
// operation sequences on four registers, each result compared as an 80-bit image, rounded to
// double, and in every comparison.
//
// Input: operands, then operations. Each operand byte says how the next bytes make a value: an
// 80-bit image whose exponent is pulled towards the hard places (subnormals, overflow, double's
// subnormals and overflow, 1) and whose significand may be a run of ones or a lone bit (ties and
// carries), a double, or an integer. Each operation byte names the operation and its registers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "numeric/extended_native.h"
#include "numeric/extended_soft.h"

namespace quorvel::fuzz {
namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kRegisters = 4;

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
