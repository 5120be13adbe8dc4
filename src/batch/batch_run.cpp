#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "batch/line_reader.h"
#include "batch/output_buffer.h"
#include "batch/plain_value.h"
#include "batch/progress_line.h"
#include "batch/result_field.h"
#include "batch/row_reader.h"
#include "model/write_all.h"
#include "numeric/plain_number.h"
#include "solver/circle.h"

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

// A longer line is reported and passed over rather than held.
constexpr std::size_t kLongestLine = 1024 * 1024;
// The six numbers, the three results, their commas and the line end.
constexpr std::size_t kLongestRow = 6 * kEntryLength + 3 * kLongestResultField + 9;
// The clock is read once every this many lines, for the progress line.
constexpr std::uint64_t kLinesPerClockReading = 256;

constexpr std::string_view kStandardInputName = "(standard input)";

// The header line: the six input columns, then the centre and the radius.
std::string_view HeaderLine(bool xyNames) {
  return xyNames ? "x1,y1,x2,y2,x3,y3,center_x,center_y,radius\n"
                 : "n1,e1,n2,e2,n3,e3,center_n,center_e,radius\n";
}

// One batch run: the state shared by all its files.
class BatchRun {
 public:
  BatchRun(const BatchOptions& options, const BatchStreams& streams)
      : options_(options),
        streams_(streams),
        output_(streams.output),
        outputToTerminal_(::isatty(streams.output) == 1),
        showProgress_(::isatty(streams.errors) == 1),
        start_(Clock::now()) {}

  int Run() {
    output_.Append(HeaderLine(options_.xyNames));
    if (options_.files.empty()) {
      ReadFile("-");
    } else {
      for (const std::string& file : options_.files) {
        if (!ReadFile(file))
          break;
      }
    }
    if (output_.Flush())
      ReportProgressEnd();
    return WriteFailed() ? kBatchWriteFailed : status_;
  }

 private:
  // Reads one file to its end; false when the run must end because the output failed.
  bool ReadFile(const std::string& file) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? std::string(kStandardInputName) : file;
    const int fd = standardInput ? streams_.input : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      FileFailed(name, errno);
      return true;
    }
    const bool completed = ReadLines(fd, name);
    if (!standardInput)
      ::close(fd);
    return completed;
  }

  bool ReadLines(int fd, const std::string& name) {
    LineReader lines(fd, kLongestLine);
    RowReader rows;
    Row row;
    const std::uint64_t size = ProgressSize(fd);
    std::uint64_t lineNumber = 0;
    std::string_view line;
    while (true) {
      const LineReader::Status status = lines.Next(line);
      if (status == LineReader::Status::kEnd)
        return true;
      if (status == LineReader::Status::kError) {
        FileFailed(name, lines.error());
        return true;
      }
      ++lineNumber;
      if (status == LineReader::Status::kTooLong)
        LineFailed(name, lineNumber, "line longer than 1 MiB");
      else {
        rows.Read(line, row);
        Solve(row, name, lineNumber);
      }
      // Someone reading at a terminal sees each circle as its line is read.
      if (outputToTerminal_)
        output_.Flush();
      if (output_.failed())
        return false;
      ++linesDone_;
      if (size != 0 && linesDone_ % kLinesPerClockReading == 0)
        ReportProgress(static_cast<double>(lines.bytesRead()) / static_cast<double>(size));
    }
  }

  // Writes the circle of one row, or reports why there is none.
  void Solve(const Row& row, const std::string& name, std::uint64_t lineNumber) {
    if (row.kind == Row::Kind::kSkipped)
      return;
    if (row.kind == Row::Kind::kError) {
      LineFailed(name, lineNumber, row.error);
      return;
    }
    const TriangleTexts& texts = row.texts;
    std::array<double, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] = PlainValue(texts[i], row.digits[i]);
    const Triangle points = {Point{v[0], v[1]}, Point{v[2], v[3]}, Point{v[4], v[5]}};
    const CircleSolution solution = SolveCircle(points);
    char* out = output_.Reserve(kLongestRow);
    for (std::string_view text : texts) {
      out = std::copy(text.begin(), text.end(), out);
      *out++ = ',';
    }
    if (solution.outcome == CircleOutcome::kCircle) {
      out = WriteResultField(solution.centerA, options_.places, out);
      *out++ = ',';
      out = WriteResultField(solution.centerB, options_.places, out);
      *out++ = ',';
      out = WriteResultField(solution.radius, options_.places, out);
    } else {
      *out++ = ',';
      *out++ = ',';
    }
    *out++ = '\n';
    output_.Commit(out);
    if (solution.outcome != CircleOutcome::kCircle)
      LineFailed(name, lineNumber, "points may all be on same line");
  }

  // The size of a regular file, for the part of it done; 0 when no progress is to be shown.
  std::uint64_t ProgressSize(int fd) const {
    struct stat info {};
    if (!showProgress_ || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
      return 0;
    return static_cast<std::uint64_t>(info.st_size);
  }

  void ReportProgress(double fraction) {
    WriteAll(streams_.errors, progress_.Update(Clock::now() - start_, fraction, linesDone_));
  }

  void ReportProgressEnd() { WriteAll(streams_.errors, progress_.Clear()); }

  // One message on the error stream, with the progress line out of its way and, at a terminal,
  // after the rows before it.
  void Report(const std::string& message) {
    if (outputToTerminal_)
      output_.Flush();
    WriteAll(streams_.errors, progress_.Clear() + "quorvel: " + message + "\n");
  }

  void LineFailed(const std::string& name, std::uint64_t lineNumber, const std::string& what) {
    Report(name + ":" + std::to_string(lineNumber) + ": " + what);
    status_ = std::max(status_, kBatchSomeLinesFailed);
  }

  void FileFailed(const std::string& name, int error) {
    Report(name + ": " + std::strerror(error));
    status_ = kBatchCannotRead;
  }

  // A closed pipe ends the run without a word: the reader has all it wanted.
  bool WriteFailed() {
    if (!output_.failed())
      return false;
    if (output_.error() != EPIPE)
      Report("cannot write the results: " + std::string(std::strerror(output_.error())));
    else
      ReportProgressEnd();
    return true;
  }

  const BatchOptions& options_;
  const BatchStreams& streams_;
  OutputBuffer output_;
  ProgressLine progress_;
  bool outputToTerminal_;
  bool showProgress_;
  Clock::time_point start_;
  std::uint64_t linesDone_ = 0;
  int status_ = kBatchAllCircles;
};

}  // namespace

int RunBatch(const BatchOptions& options, const BatchStreams& streams) {
  return BatchRun(options, streams).Run();
}

}  // namespace quorvel
