#include "printer/ipp_message.h"

#include <cstring>

#include "base/printable_text.h"

namespace quorvel {

namespace {

ssize_t AppendTo(void* text, ipp_uchar_t* bytes, size_t count) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), count);
  return static_cast<ssize_t>(count);
}

// Hands out the answer's bytes in order; nothing once they are all taken.
ssize_t TakeFrom(void* rest, ipp_uchar_t* bytes, size_t count) {
  auto& unread = *static_cast<std::string_view*>(rest);
  const std::size_t taken = std::min(count, unread.size());
  std::memcpy(bytes, unread.data(), taken);
  unread.remove_prefix(taken);
  return static_cast<ssize_t>(taken);
}

}  // namespace

std::string EncodedRequest(const CupsLibrary& cups, ipp_t* request) {
  std::string bytes;
  cups.ippSetState(request, IPP_STATE_IDLE);
  for (ipp_state_t state;
       (state = cups.ippWriteIO(&bytes, AppendTo, 1, nullptr, request)) != IPP_STATE_DATA;) {
    if (state == IPP_STATE_ERROR)
      break;  // not reached for a request built here; the printer would refuse it
  }
  return bytes;
}

std::optional<IppMessage> ParsedAnswer(const CupsLibrary& cups, std::string_view bytes) {
  IppMessage answer(cups.ippNew(), {cups.ippDelete});
  std::string_view rest = bytes;
  // Every call takes what it can; the bytes are all there, so a call that takes nothing and
  // leaves the answer unfinished means it is cut or malformed.
  for (;;) {
    const std::size_t before = rest.size();
    const ipp_state_t state = cups.ippReadIO(&rest, TakeFrom, 1, nullptr, answer.get());
    if (state == IPP_STATE_DATA)
      return answer;
    if (state == IPP_STATE_ERROR || rest.size() == before)
      return std::nullopt;
  }
}

std::string RefusalReason(const CupsLibrary& cups, ipp_t* answer, std::string_view notFound) {
  const int status = cups.ippGetStatusCode(answer);
  switch (status) {
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return "authentication required";
    case IPP_STATUS_ERROR_FORBIDDEN:
      return "not allowed to print";
    case IPP_STATUS_ERROR_NOT_FOUND:
      return std::string(notFound);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return "not accepting jobs";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
      return "does not take plain text";
    default:
      break;
  }
  ipp_attribute_t* message = cups.ippFindAttribute(answer, "status-message", IPP_TAG_ZERO);
  const char* text = message != nullptr ? cups.ippGetString(message, 0, nullptr) : nullptr;
  if (text != nullptr)
    return PrintableText(text);
  // libcups names the statuses its type knows, and numbers the rest.
  if (status >= 0 && status <= IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED)
    return cups.ippErrorString(static_cast<ipp_status_t>(status));
  return "IPP status " + std::to_string(status);
}

}  // namespace quorvel
