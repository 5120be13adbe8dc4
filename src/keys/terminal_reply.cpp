/*
 * Classifies a control sequence by its final byte and the shape of its parameters, with ReplyOf
 * leaving the cell-size form to CellSizeOf so that both accept the same strings.
 */
#include "keys/terminal_reply.h"

#include <cstddef>

namespace quorvel {

std::optional<TerminalReply> ReplyOf(std::string_view parameters, unsigned char final) {
  if (CellSizeOf(parameters, final))
    return TerminalReply::kCellSize;
  // Something must follow the '?', since an empty list would pass both digit tests below.
  if (parameters.size() < 2 || parameters[0] != '?')
    return std::nullopt;
  const std::string_view values = parameters.substr(1);
  const bool digits = values.find_first_not_of("0123456789") == std::string_view::npos;
  if (final == 'u' && digits)
    return TerminalReply::kKeyboardFlags;
  if (final == 'c' && values.find_first_not_of("0123456789;") == std::string_view::npos)
    return TerminalReply::kDeviceAttributes;
  return std::nullopt;
}

std::optional<CellPixels> CellSizeOf(std::string_view parameters, unsigned char final) {
  constexpr std::string_view kIntroducer = "6;";
  if (final != 't' || parameters.substr(0, kIntroducer.size()) != kIntroducer)
    return std::nullopt;
  int numbers[2] = {0, 0};
  std::size_t count = 0;
  std::size_t digits = 0;
  for (char c : parameters.substr(kIntroducer.size())) {
    if (c == ';' && count == 0 && digits > 0) {
      ++count;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 5) {
      // The five-digit cap keeps each number to 99999, so the int cannot overflow.
      numbers[count] = numbers[count] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (count != 1 || digits == 0)
    return std::nullopt;
  // Height arrives first, so the pair is swapped: "6;20;10" gives width 10, height 20.
  return CellPixels{numbers[1], numbers[0]};
}

}  // namespace quorvel
