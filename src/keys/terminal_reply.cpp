#include "keys/terminal_reply.h"

namespace quorvel {

std::optional<TerminalReply> ReplyOf(std::string_view parameters, unsigned char final) {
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

}  // namespace quorvel
