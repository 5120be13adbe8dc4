/*
 * Turns triangles into lines of text for golden comparisons, and gets the batch program's output
 * for the same triangles. TriangleLine parses the entries, solves the circle and writes its exact
 * bits and its rounded forms, while EntriesOf goes the other way and takes the entries back out of
 * such a line. BatchInput and BatchOutput carry entries through RunBatch by way of temporary
 * files.
 */
#include "golden/golden_case.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "batch/batch_run.h"
#include "numeric/number_text.h"
#include "solver/circle.h"
#include "solver/result_text.h"

namespace quorvel::golden {

namespace {

const char* OutcomeName(CircleOutcome outcome) {
  switch (outcome) {
    case CircleOutcome::kCircle:
      return "circle";
    case CircleOutcome::kZeroDeterminant:
      return "singular";
    case CircleOutcome::kNoPair:
      break;
  }
  // kNoPair leaves the switch to end here. With no default label, a compiler can warn when a new
  // outcome is not handled.
  return "nopair";
}

// A file of its own, removed when done.
class TemporaryFile {
 public:
  TemporaryFile() {
    const char* directory = std::getenv("TMPDIR");
    path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
            "/quorvel-golden-XXXXXX";
    // mkstemp replaces the X's in place, so it needs the writable buffer of path_, which
    // afterwards holds the real name for path() and unlink.
    descriptor_ = mkstemp(path_.data());
    if (descriptor_ < 0) {
      // Throwing from the constructor means that the destructor does not run, so no invalid
      // descriptor is closed.
      throw std::runtime_error("cannot make a temporary file");
    }
  }
  ~TemporaryFile() {
    close(descriptor_);
    unlink(path_.c_str());
  }
  // A copy would close the descriptor and remove the file a second time.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }

  void Write(const std::string& text) const {
    // A short write counts as a failure too, so a caller never goes on with half of its input.
    if (write(descriptor_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("cannot write " + path_);
    }
  }
  std::string Read() const {
    std::string text;
    char buffer[65536];
    // Writing through this descriptor left its offset at the end, so reading has to go back to the
    // start first.
    lseek(descriptor_, 0, SEEK_SET);
    for (ssize_t got; (got = read(descriptor_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace

std::string Hex(double x) {
  char text[24];
  // Always 16 digits, which fit the buffer with their terminator: 1.0 gives 3ff0000000000000.
  // Values that print alike, such as 0 and -0, stay distinct.
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return text;
}

std::string EntriesColumns(const Entries& entries) {
  std::string line;
  for (const std::string& entry : entries) {
    line += entry;
    // The tab also follows the last entry, so callers append the next column directly and
    // EntriesOf can find the end of the sixth.
    line += '\t';
  }
  return line;
}

Triangle PointsOf(const Entries& entries) {
  return {Point{ParseNumber(entries[0]), ParseNumber(entries[1])},
          Point{ParseNumber(entries[2]), ParseNumber(entries[3])},
          Point{ParseNumber(entries[4]), ParseNumber(entries[5])}};
}

// The outcome decides how long the line is: "nopair" ends it, "singular" adds the determinant, and
// "circle" adds center, radius and ten columns of rounded values.
std::string TriangleLine(const Entries& entries) {
  std::string line = EntriesColumns(entries);
  const Triangle points = PointsOf(entries);
  const CircleSolution solution = SolveCircle(points);
  line += OutcomeName(solution.outcome);
  if (solution.outcome == CircleOutcome::kNoPair) {
    return line;
  }
  line += '\t' + Hex(solution.det);
  if (solution.outcome != CircleOutcome::kCircle) {
    return line;
  }
  line += '\t' + Hex(solution.centerA) + '\t' + Hex(solution.centerB) + '\t' + Hex(solution.radius);
  for (std::int16_t places = 0; places <= 9; ++places) {
    line += '\t' + FormatRounded(solution.centerA, places) + '|' +
            FormatRounded(solution.centerB, places) + '|' + FormatRounded(solution.radius, places);
  }
  return line;
}

Entries EntriesOf(const std::string& line) {
  Entries entries;
  std::size_t start = 0;
  for (std::string& entry : entries) {
    const std::size_t tab = line.find('\t', start);
    // The sixth entry needs a tab after it as well; whatever follows that tab is ignored.
    if (tab == std::string::npos) {
      throw std::invalid_argument("a golden line without six entries: " + line);
    }
    entry = line.substr(start, tab - start);
    start = tab + 1;
  }
  return entries;
}

std::string BatchInput(const std::vector<Entries>& triangles) {
  std::string input;
  for (const Entries& entries : triangles) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The comma goes before every entry but the first, so a row does not end in an empty cell.
      input += i == 0 ? "" : ",";
      input += entries[i];
    }
    input += '\n';
  }
  return input;
}

std::string BatchOutput(const std::string& input, std::int16_t places, bool curve) {
  // Both files last until the function returns, so the text is read before its file is removed.
  const TemporaryFile in;
  in.Write(input);
  const TemporaryFile out;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  BatchOptions options;
  options.files = {in.path()};
  options.places = places;
  options.curve = curve;
  // The input goes in by path and the output comes back through the open descriptor; the third
  // stream is discarded.
  RunBatch(options, BatchStreams{STDIN_FILENO, out.descriptor(), nowhere});
  close(nowhere);
  return out.Read();
}

}  // namespace quorvel::golden
