#pragma once

#include <filesystem>
#include <string>

namespace quorvel::e2e {

// A folder of its own for a test's printer file, removed however the test ends; empty when it
// cannot be made.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

// A FIFO as the printer, taking no byte: its reader never reads and its pipe is already full.
struct StuckPrinter {
  StuckPrinter() = default;
  ~StuckPrinter();
  StuckPrinter(const StuckPrinter&) = delete;
  StuckPrinter& operator=(const StuckPrinter&) = delete;
  // False when the FIFO cannot be made.
  bool Make();
  // Lets the printer take bytes again, once the reader reads.
  void Unblock();
  // Reads what the printer holds now, the bytes that filled it included.
  std::string Drain();
  // The reader goes away: the next byte, or the next open, fails.
  void GoAway();

  TempFolder folder;
  std::filesystem::path path = folder.path / "printer";
  int reader = -1;
  int filler = -1;
};

}  // namespace quorvel::e2e
