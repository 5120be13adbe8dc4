#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace quorvel {

// Every function of the printing system's library (libcups) that the printer ports call. The
// header gives the types only: the library itself is loaded when a report first goes to the
// printing system, so a run that never prints there never pays for it and its dozens of
// dependencies.
// clang-format off
#define QUORVEL_CUPS_FUNCTIONS(X)                                                                \
  X(cupsDoAuthentication) X(cupsEncodeOptions2) X(cupsEncryption) X(cupsFreeDests)               \
  X(cupsGetNamedDest) X(cupsServer) X(cupsSetPasswordCB2) X(cupsSetServer) X(cupsSetUser)        \
  X(cupsUser) X(httpAddrFreeList) X(httpAddrGetList) X(httpAssembleURI) X(httpClearFields)       \
  X(httpClose) X(httpConnect2) X(httpFlushWrite) X(httpGetAuthString) X(httpGetFd)               \
  X(httpGetReady) X(httpGetState) X(httpPost) X(httpRead2) X(httpReconnect2) X(httpSeparateURI)  \
  X(httpSetField) X(httpSetLength) X(httpSetTimeout) X(httpStatus) X(httpWrite2)                 \
  X(ippAddBoolean) X(ippAddInteger) X(ippAddString) X(ippAddStrings) X(ippDelete)                \
  X(ippErrorString) X(ippFindAttribute) X(ippGetBoolean) X(ippGetInteger) X(ippGetString)        \
  X(ippNew) X(ippNewRequest) X(ippPort) X(ippReadIO) X(ippSetState) X(ippWriteIO)
// clang-format on

// The soname of the library the build found.
#ifndef QUORVEL_CUPS_LIBRARY
#define QUORVEL_CUPS_LIBRARY "libcups.so.2"
#endif
inline constexpr const char* kCupsLibrary = QUORVEL_CUPS_LIBRARY;

struct CupsLibrary {
#define QUORVEL_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  QUORVEL_CUPS_FUNCTIONS(QUORVEL_CUPS_POINTER)
#undef QUORVEL_CUPS_POINTER
  // A status comes from the other end and may be any number, not only one its type names, so
  // these are taken as int.
  int (*cupsLastError)() = nullptr;
  int (*httpUpdate)(http_t*) = nullptr;
  int (*ippGetStatusCode)(ipp_t*) = nullptr;
  // Reads one header line of an answer, where httpUpdate would read them all in one go; null
  // when the library does not have it.
  int (*httpUpdateOneLine)(http_t*, int*) = nullptr;
};

// Loads the library by its soname and looks up every function once; null when it cannot, with
// `whyNot` saying why in the user's words ("the printing system's library libcups.so.2 is not
// installed"). The library stays loaded for the rest of the run.
std::shared_ptr<const CupsLibrary> LoadCupsLibrary(const std::string& soname, std::string& whyNot);

}  // namespace quorvel
