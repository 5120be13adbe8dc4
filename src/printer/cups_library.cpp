#include "printer/cups_library.h"

#include <dlfcn.h>

namespace quorvel {

std::shared_ptr<const CupsLibrary> LoadCupsLibrary(const std::string& soname, std::string& whyNot) {
  // A soname only: the loader looks for it where the system keeps its libraries, never in a
  // folder of the caller's choosing.
  if (soname.empty() || soname.find('/') != std::string::npos) {
    whyNot = "the printing system's library is not named by its soname";
    return nullptr;
  }
  // Never unloaded: its threads and its TLS library do not survive being taken out again.
  void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    whyNot = "the printing system's library " + soname + " is not installed";
    return nullptr;
  }
  auto cups = std::make_shared<CupsLibrary>();
  bool complete = true;
#define QUORVEL_CUPS_LOOKUP(name)                                           \
  cups->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  complete = complete && cups->name != nullptr;
  QUORVEL_CUPS_FUNCTIONS(QUORVEL_CUPS_LOOKUP)
#undef QUORVEL_CUPS_LOOKUP
  cups->httpUpdateOneLine =
      reinterpret_cast<int (*)(http_t*, http_status_t*)>(::dlsym(handle, "_httpUpdate"));
  if (!complete) {
    whyNot = "the printing system's library " + soname + " is too old";
    return nullptr;
  }
  return cups;
}

}  // namespace quorvel
