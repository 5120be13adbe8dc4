/*
 * Makes and removes temporary folders, and plays a printer that takes no bytes by holding both
 * ends of a FIFO and filling it.
 */
#include "printer_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace quorvel::e2e {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "quorvel-print-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr)
    path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty())
    fs::remove_all(path, ignored);
}

bool StuckPrinter::Make() {
  if (folder.path.empty() || ::mkfifo(path.c_str(), 0600) != 0)
    return false;
  // The reader has to be opened first: a non-blocking open for writing fails while a FIFO has no
  // reader.
  reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0 || filler < 0)
    return false;
  const std::string block(4096, 'x');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  return true;
}

void StuckPrinter::Unblock() {
  if (filler >= 0)
    ::close(filler);
  filler = -1;
}

std::string StuckPrinter::Drain() {
  std::string taken;
  char buffer[4096];
  // Being non-blocking, the read ends the loop with -1 when the pipe is empty but still has a
  // writer, and with 0 when it has none.
  for (ssize_t n; reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    taken.append(buffer, static_cast<std::size_t>(n));
  return taken;
}

void StuckPrinter::GoAway() {
  Unblock();
  if (reader >= 0)
    ::close(reader);
  reader = -1;
}

StuckPrinter::~StuckPrinter() {
  GoAway();
}

}  // namespace quorvel::e2e
