#pragma once

#include <cups/cups.h>

#include <string>

#include "printer/cups_library.h"
#include "printer/ipp_connection.h"
#include "printer/printer_choice.h"

namespace quorvel {

// The printer a job goes to, once the destination is known.
struct IppTarget {
  IppServer server;
  std::string printerUri;
  std::string resource;
};

// Finds the printer a choice names and connects to it: a printer by its address, where no
// scheduler of ours is asked, or a destination of the printing system, found as lp finds it.
// What it found stays in force while it lives, for every request of the job: the destination's
// options, and the user and password an address gave, which are told to the printer only when
// it asks.
class DestinationLookup {
 public:
  // What the password callback gives a printer that asks who prints.
  struct Credentials {
    std::string password;
    bool given = false;
  };

  DestinationLookup(const CupsLibrary& cups, IppConnection& connection);
  ~DestinationLookup();
  DestinationLookup(const DestinationLookup&) = delete;
  DestinationLookup& operator=(const DestinationLookup&) = delete;

  // Connects the connection to the printer the choice names; a fault when there is none.
  IppTarget Find(const PrinterChoice& choice);
  // The scheduler's destination, with its options; null for a printer by its address.
  const cups_dest_t* destination() const { return chosen_; }

 private:
  IppTarget FromAddress(const std::string& address);
  IppTarget FromScheduler(const PrinterChoice& choice);

  const CupsLibrary& cups_;
  IppConnection& connection_;
  Credentials credentials_;
  bool userSet_ = false;
  cups_dest_t* chosen_ = nullptr;
};

}  // namespace quorvel
