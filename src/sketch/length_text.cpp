#include "sketch/length_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

std::string LengthText(double length) {
  if (!std::isfinite(length) || length <= 0)
    return "0";
  // The digits and the exponent as printf rounds them, so that 9.996 becomes 10 and not 9.99.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.2e", length);
  std::string digits{scientific[0], scientific[2], scientific[3]};
  const int exponent = std::atoi(scientific + 5);
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  if (exponent < -6 || exponent >= 10) {
    std::string text(1, digits[0]);
    if (digits.size() > 1)
      text += "." + digits.substr(1);
    return text + "e" + std::to_string(exponent);
  }
  if (exponent < 0)
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole)
    return digits + std::string(whole - digits.size(), '0');
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

double RoundLengthBelow(double longest) {
  if (!std::isfinite(longest) || longest <= 0)
    return 0;
  const double power = std::pow(10.0, std::floor(std::log10(longest)));
  // log10 may land a hair off for an exact power of ten; the steps below settle it.
  for (double scale : {10.0, 1.0, 0.1}) {
    for (double mantissa : {5.0, 2.0, 1.0}) {
      const double length = mantissa * power * scale;
      if (length <= longest * (1 + 1e-12))
        return length;
    }
  }
  return power / 10;
}

}  // namespace quorvel
