// Reads any bytes as the body of a printer's answer, as the CUPS port does once it has read the
// body (up to its bound), and checks what the user would be told: the bytes are one IPP answer
// or none, and the reason of a refusal is printable ASCII, with at most the ellipsis beside it,
// and at most 200 characters.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "printer/cups_library.h"
#include "printer/ipp_message.h"

namespace quorvel::fuzz {
namespace {

const CupsLibrary& Cups() {
  static const std::shared_ptr<const CupsLibrary> cups = [] {
    std::string whyNot;
    auto loaded = LoadCupsLibrary(kCupsLibrary, whyNot);
    Require(loaded != nullptr, "the printing system's library loads", [&] { return whyNot; });
    return loaded;
  }();
  return *cups;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  const CupsLibrary& cups = Cups();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<IppMessage> answer = ParsedAnswer(cups, bytes);
  if (!answer)
    return 0;
  const std::string reason = RefusalReason(cups, answer->get(), "no such printer");
  std::string_view rest = reason;
  if (rest.ends_with("\u2026"))
    rest.remove_suffix(std::string_view("\u2026").size());
  std::size_t characters = 0;
  for (const char c : rest) {
    Require(c >= 0x20 && c <= 0x7E, "a refusal's reason is printable text",
            [&] { return Printable(reason); });
    ++characters;
  }
  Require(characters + (rest.size() < reason.size() ? 1 : 0) <= 200,
          "a refusal's reason is at most 200 characters", [&] { return Printable(reason); });
  return 0;
}
