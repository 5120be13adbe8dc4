#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/printable_text.h"
#include "base/write_all.h"
#include "batch/block_pipeline.h"
#include "batch/block_processor.h"
#include "batch/block_reader.h"
#include "batch/file_start.h"
#include "batch/processor_count.h"
#include "batch/progress_line.h"
#include "batch/table_layout.h"

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that handing a block to a thread costs nothing beside its work; an input smaller
// than one block is read, computed and written without starting a thread.
constexpr std::size_t kBlockSize = 256 * 1024;

// A block this small, read from a pipe or a terminal that had no more for now, is computed
// without starting a thread: a few rows typed or sent at a time never start one.
constexpr std::size_t kSmallBlock = 64 * 1024;

constexpr std::string_view kStandardInputName = "(standard input)";

// One batch run: the state shared by all its files.
class BatchRun {
 public:
  BatchRun(const BatchOptions& options, const BatchStreams& streams)
      : options_(options),
        streams_(streams),
        showProgress_(ProgressLineWanted(streams.output, streams.errors)),
        start_(Clock::now()),
        pipeline_(options.jobs > 0 ? options.jobs : ProcessorsToRunOn(),
                  [this](BlockPipeline::Job& job) { return WriteBlock(job); }) {}

  int Run() {
    if (options_.files.empty()) {
      ReadFile("-", true);
    } else {
      for (std::size_t i = 0; i < options_.files.size(); ++i) {
        if (!ReadFile(options_.files[i], i + 1 == options_.files.size()))
          break;
      }
    }
    if (outputError_ == 0)
      ReportProgressEnd();
    return WriteFailed() ? kBatchWriteFailed : status_;
  }

 private:
  // Reads one file to its end, the run's last when `last`; false when the run must end because
  // the output failed.
  bool ReadFile(const std::string& path, bool last) {
    const bool standardInput = path == "-";
    const std::string name = PrintableText(standardInput ? kStandardInputName : path);
    const int fd = standardInput ? streams_.input : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      FileFailed(name, std::strerror(errno));
      return true;
    }
    ReadBlocks(fd, name, last);
    if (!standardInput)
      ::close(fd);
    return outputError_ == 0;
  }

  // Reads the blocks of a file and hands them on to be computed and written; after the run's
  // last, no more are to come.
  void ReadBlocks(int fd, const std::string& name, bool last) {
    // With threads, the threads that compute the blocks of a regular file read them too.
    BlockReader reader(fd, kBlockSize, kLongestLine, pipeline_.Parallel());
    auto work = std::make_shared<FileWork>();
    work->name = name;
    work->size = ProgressSize(fd);
    bool rows = false;  // the first row has been read and the layout found
    int readError = 0;
    while (outputError_ == 0 && !work->failed) {
      BlockPipeline::Job& job = pipeline_.Next();
      if (!reader.Next(job.block))
        break;
      if (!rows) {
        readError = ReadLines(job.block);
        if (readError != 0)
          break;
        const FileStart start = FindFileStart(job.block, options_);
        if (start.found == FileStart::Found::kNoLayout) {
          FileFailed(name + ":" + std::to_string(work->lines + start.lines + 1), start.error);
          return;
        }
        work->lines += start.lines;
        if (start.found == FileStart::Found::kNoRowYet)
          continue;
        BeginRows(start, *work);
        rows = true;
      }
      job.work = work;
      job.bytesRead = reader.bytesRead();
      pipeline_.Submit(reader.finished() || job.block.Bytes() < kSmallBlock);
    }
    if (last)
      pipeline_.Close();
    pipeline_.Flush();
    if (work->failed)
      return;
    readError = readError != 0 ? readError : reader.error();
    if (readError != 0)
      FileFailed(name, std::strerror(readError));
    else if (!rows)
      WriteHeader(TableLayout{}, {});  // a file without rows still says what its rows would be
  }

  // The file's rows begin in the block, of that layout: the header is written if none was, and
  // the file's blocks will be processed by the layout.
  void BeginRows(const FileStart& start, FileWork& work) {
    if (start.header) {
      RowSplitter splitter(start.layout.separator);
      WriteHeader(start.layout, splitter.Split(*start.header));
    } else {
      WriteHeader(start.layout, {});
    }
    work.layout = start.layout;
    work.options = &options_;
    work.outputSeparator = outputSeparator_;
  }

  // The output's header, once, from the first file opened that gives one; it fixes the output's
  // separator. Nothing else is in flight yet.
  void WriteHeader(const TableLayout& layout, const std::vector<RowField>& headerFields) {
    if (headerWritten_)
      return;
    headerWritten_ = true;
    if (options_.decimalComma)
      outputSeparator_ = layout.separator == RowSeparator::kTab ? '\t' : ';';
    WriteOutput(OutputHeader(layout, headerFields, options_, outputSeparator_));
  }

  bool WriteOutput(std::string_view text) {
    if (outputError_ == 0)
      outputError_ = WriteAll(streams_.output, text) ? 0 : errno;
    return outputError_ == 0;
  }

  // Writes a computed block and reports its rows without a circle, on the writing thread; false
  // when the output failed.
  bool WriteBlock(BlockPipeline::Job& job) {
    const BlockResult& result = job.result;
    FileWork& work = *job.work;
    if (work.failed)
      return true;
    if (job.readError != 0) {
      work.failed = true;
      FileFailed(work.name, std::strerror(job.readError));
      return true;
    }
    if (!WriteOutput(result.output.View()))
      return false;
    for (const BlockResult::Failure& failure : result.failures)
      LineFailed(work.name, work.lines + failure.line + 1, failure.reason);
    work.lines += result.lines;
    rowsDone_ += result.lines;
    if (work.size != 0)
      ReportProgress(static_cast<double>(job.bytesRead) / static_cast<double>(work.size));
    return true;
  }

  // The size of a regular file, for the part of it done; 0 when no progress is to be shown.
  std::uint64_t ProgressSize(int fd) const {
    struct stat info {};
    if (!showProgress_ || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
      return 0;
    return static_cast<std::uint64_t>(info.st_size);
  }

  void ReportProgress(double fraction) {
    WriteAll(streams_.errors, progress_.Update(Clock::now() - start_, fraction, rowsDone_));
  }

  void ReportProgressEnd() { WriteAll(streams_.errors, progress_.Clear()); }

  // One message on the error stream, with the progress line out of its way.
  void Report(const std::string& message) {
    WriteAll(streams_.errors, progress_.Clear() + "quorvel: " + message + "\n");
  }

  void LineFailed(const std::string& name, std::uint64_t line, const std::string& what) {
    Report(name + ":" + std::to_string(line) + ": " + what);
    status_ = std::max(status_, kBatchSomeLinesFailed);
  }

  void FileFailed(const std::string& name, const std::string& what) {
    Report(name + ": " + what);
    status_ = kBatchCannotRead;
  }

  // A closed pipe ends the run without a word: the reader has all it wanted.
  bool WriteFailed() {
    if (outputError_ == 0)
      return false;
    if (outputError_ != EPIPE)
      Report("cannot write the results: " + std::string(std::strerror(outputError_)));
    else
      ReportProgressEnd();
    return true;
  }

  const BatchOptions& options_;
  const BatchStreams& streams_;
  ProgressLine progress_;
  bool showProgress_;
  Clock::time_point start_;
  bool headerWritten_ = false;
  char outputSeparator_ = ',';
  std::atomic<int> outputError_ = 0;  // set by the writing thread, read by the reading one
  std::uint64_t rowsDone_ = 0;
  int status_ = kBatchAllCircles;
  // Last, so that it is gone, its threads with it, before anything they write through is.
  BlockPipeline pipeline_;
};

}  // namespace

int RunBatch(const BatchOptions& options, const BatchStreams& streams) {
  return BatchRun(options, streams).Run();
}

}  // namespace quorvel
