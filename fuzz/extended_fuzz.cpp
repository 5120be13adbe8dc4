// The software extended type against the x87 itself, bit for bit: operation sequences on four
// registers, each result compared as an 80-bit image, rounded to double, and in every comparison.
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
