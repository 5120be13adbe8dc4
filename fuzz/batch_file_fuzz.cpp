// Runs the batch mode over any file, with any of its reading options, and checks that the table
// it writes never shifts and that it says nothing false or unsafe: every record of the output,
// read as RFC 4180 reads it, has the header's number of fields; no lone CR, which a spreadsheet
// would take for a line end, stands outside quotes; the status is one the batch mode has; each
// message is one line of printable text starting "quorvel: ". The fields it passes through are
// the input's own bytes, control characters and all, as any CSV tool keeps them.
//
// Input: one byte of options (places, then the bits of --xy, --decimal-comma, --curve,
// --skip-errors), one choosing the output separator and the input's when given, then the file.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_command_line.h"
#include "batch/batch_run.h"
#include "fuzz_support.h"

namespace quorvel::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file in memory of its own, written and read again at every run.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
    Require(fd_ >= 0, "a memory file can be made");
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int Refill(std::string_view contents) const {
    Require(::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0, "the file empties");
    for (std::size_t done = 0; done < contents.size();) {
      const ssize_t n = ::write(fd_, contents.data() + done, contents.size() - done);
      Require(n > 0, "the file takes the input");
      done += static_cast<std::size_t>(n);
    }
    ::lseek(fd_, 0, SEEK_SET);
    return fd_;
  }
  std::string Contents() const {
    std::string contents;
    char buffer[65536];
    ::lseek(fd_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      contents.append(buffer, static_cast<std::size_t>(n));
    return contents;
  }

 private:
  int fd_;
};

// The number of fields of each record of a CSV text, as RFC 4180 reads it, with CR LF or LF
// ending a record outside quotes; false when a lone CR stands outside quotes or a quote is left
// open.
bool CountFields(std::string_view text, char separator, std::vector<std::size_t>& counts) {
  bool quoted = false;
  std::size_t fields = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      ++fields;
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      i += c == '\r' ? 1 : 0;
      counts.push_back(fields);
      fields = 1;
    } else if (c == '\r') {
      return false;
    }
  }
  return !quoted && (text.empty() || text.back() == '\n');
}

bool PrintableLines(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      return false;
    const std::string_view line = text.substr(start, end - start);
    if (line.substr(0, 9) != "quorvel: ")
      return false;
    for (const unsigned char c : line)
      if (c < 0x20 || c == 0x7F)
        return false;
    start = end + 1;
  }
  return true;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  static const MemoryFile input("batch-input");
  static const MemoryFile output("batch-output");
  static const MemoryFile errors("batch-errors");

  ByteReader reader(data, size);
  const std::uint8_t flags = reader.Byte();
  const std::uint8_t separators = reader.Byte();
  const std::string file = reader.Bytes(size);

  BatchOptions options;
  options.places = static_cast<std::int16_t>((flags & 0x0F) % 10);
  options.xyNames = (flags & 0x10) != 0;
  options.decimalComma = (flags & 0x20) != 0;
  options.curve = (flags & 0x40) != 0;
  options.skipErrors = (flags & 0x80) != 0;
  options.jobs = 1;
  constexpr char kSeparators[] = {',', ';', '\t'};
  const char outputSeparator = kSeparators[separators % 3];
  options.outputSeparator = outputSeparator;
  constexpr RowSeparator kInputSeparators[] = {RowSeparator::kComma, RowSeparator::kSemicolon,
                                               RowSeparator::kTab};
  if ((separators / 3) % 4 != 3)
    options.separator = kInputSeparators[(separators / 3) % 4];

  BatchStreams streams;
  streams.input = input.Refill(file);
  streams.output = output.Refill("");
  streams.errors = errors.Refill("");
  const int status = RunBatch(options, streams);
  const std::string written = output.Contents();
  const std::string said = errors.Contents();
  const auto details = [&] {
    return "file: " + Printable(file) + "\noutput: " + Printable(written) +
           "\nmessages: " + Printable(said) + "\nstatus " + std::to_string(status);
  };

  Require(
      status == kBatchAllCircles || status == kBatchSomeLinesFailed || status == kBatchCannotRead,
      "the status is one of a batch run over a readable file", details);
  std::string_view table = written;
  if (table.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    table.remove_prefix(kByteOrderMark.size());
  std::vector<std::size_t> counts;
  Require(CountFields(table, outputSeparator, counts),
          "every record of the output ends, and no lone CR stands outside quotes", details);
  for (const std::size_t count : counts)
    Require(count == counts.front(), "every record has the header's number of fields", details);
  Require(PrintableLines(said), "every message is one printable line of the program's", details);
  return 0;
}
