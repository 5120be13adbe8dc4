#pragma once

#include <cups/cups.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printer/cups_library.h"

namespace quorvel {

struct IppMessageDelete {
  decltype(&::ippDelete) ippDelete = nullptr;
  void operator()(ipp_t* message) const { ippDelete(message); }
};
// An IPP request or answer, deleted with its owner.
using IppMessage = std::unique_ptr<ipp_t, IppMessageDelete>;

// No printer's answer to the requests a report makes comes near this; past it an answer is a
// fault, so that a peer that never stops sending cannot fill the memory.
inline constexpr std::size_t kLargestAnswer = 1 << 20;

// The request as it goes on the wire.
std::string EncodedRequest(const CupsLibrary& cups, ipp_t* request);

// The answer read from the whole of its bytes; nullopt when they are not one IPP message.
std::optional<IppMessage> ParsedAnswer(const CupsLibrary& cups, std::string_view bytes);

// Why an answer refuses, in the few words the user needs; the printer's own words made
// printable. `notFound` is what "not found" means for the printer asked.
std::string RefusalReason(const CupsLibrary& cups, ipp_t* answer, std::string_view notFound);

}  // namespace quorvel
