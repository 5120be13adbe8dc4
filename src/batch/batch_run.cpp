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
#include <optional>
#include <string>
#include <string_view>

#include "base/printable_text.h"
#include "base/write_all.h"
#include "batch/block_pipeline.h"
#include "batch/block_processor.h"
#include "batch/block_reader.h"
#include "batch/column_order.h"
#include "batch/file_start.h"
#include "batch/processor_count.h"
#include "batch/progress_line.h"
#include "batch/record_end.h"
#include "batch/stop_signals.h"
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

// How far into a block computed from inside a record the place is looked for where its own
// computing comes right again: far enough for the end of a remark of a few lines.
constexpr std::size_t kResumeSpan = 16 * 1024;

// The file a descriptor reads or writes, when it is a regular file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
};

FileIdentity IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    return {};
  return {info.st_dev, info.st_ino, true};
}

// The character the output separates its fields with, when the options leave it to the input.
char OutputSeparatorOf(const TableLayout& layout) {
  switch (layout.separator) {
    case RowSeparator::kComma:
    case RowSeparator::kSemicolon:
    case RowSeparator::kTab:
      return SeparatorCharacter(layout.separator);
    case RowSeparator::kBlanks:
    case RowSeparator::kAny:
      break;
  }
  return layout.decimalComma ? ';' : ',';  // blanks separate no CSV
}

std::uint32_t LineEnds(std::string_view text) {
  return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
}

// One batch run: the state shared by all its files.
class BatchRun {
 public:
  BatchRun(const BatchOptions& options, const BatchStreams& streams)
      : options_(options),
        streams_(streams),
        showProgress_(ProgressLineWanted(streams.output, streams.errors)),
        start_(Clock::now()),
        output_(IdentityOf(streams.output)),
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
    // Files without rows still say what their rows would be.
    if (!tableBegun_ && rowlessFileRead_) {
      BeginTable(
          OptionsLayout(options_.separator.value_or(options_.decimalComma ? RowSeparator::kSemicolon
                                                                          : RowSeparator::kComma),
                        options_),
          {}, false, false);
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
    // Its rows would be read back as they are written, without end: as cat refuses it.
    const FileIdentity input = IdentityOf(fd);
    if (input.regular && output_.regular && input.device == output_.device &&
        input.inode == output_.inode)
      FileFailed(name, "is the output file");
    else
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
    FileStartFinder finder(options_);
    bool rows = false;  // the file's first row of data has been found, and its layout
    bool ended = false;
    int readError = 0;
    while (outputError_ == 0 && !work->failed && !ended) {
      BlockPipeline::Job& job = pipeline_.Next();
      if (!reader.Next(job.block)) {
        ended = true;
        if (rows || reader.error() != 0 || !finder.Waiting())
          break;
      }
      if (!rows) {
        if (!ended) {
          readError = ReadLines(job.block);
          if (readError != 0)
            break;
        }
        FileStart start = ended ? finder.Finish(job.block) : finder.Look(job.block);
        if (start.found == FileStart::Found::kNoLayout) {
          FileFailed(name + ":" + std::to_string(work->lines + start.lines + 1), start.error);
          return;
        }
        work->lines += start.lines;
        if (start.found == FileStart::Found::kNoRowYet)
          continue;
        if (!BeginRows(start, *work))
          return;
        rows = true;
      } else if (!pipeline_.Parallel()) {
        // Blocks are written as soon as they are computed: a record left open by the last one
        // is put before this one rather than computed again.
        PutCarryBefore(*work, job.block);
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
    if (readError != 0) {
      FileFailed(name, std::strerror(readError));
      return;
    }
    if (!work->carry.empty() && outputError_ == 0) {
      // The file ended inside the quotes of its last record.
      BlockPipeline::Job end;
      end.block.last = true;
      end.work = work;
      end.bytesRead = work->size;
      WriteBlock(end);
    }
    rowlessFileRead_ = rowlessFileRead_ || !rows;
  }

  // The file's rows begin in the block, of that layout: the first file's begin the table, and
  // the table's header is written; a later file's must have its columns, in any order. False
  // when they do not, and the file is read no further.
  bool BeginRows(const FileStart& start, FileWork& work) {
    work.layout = start.layout;
    work.options = &options_;
    const FileColumns columns = ColumnsOfFile(start.layout, start.header);
    if (!tableBegun_) {
      BeginTable(start.layout, start.header, start.byteOrderMark, start.crLf);
      tableColumns_ = columns;
      tableLayout_ = start.layout;
      tableName_ = work.name;
    } else {
      const std::optional<std::vector<std::size_t>> order = ColumnOrder(tableColumns_, columns);
      if (!order) {
        FileFailed(work.name,
                   "its columns differ from those of " + tableName_ + "; run it on its own");
        return false;
      }
      // The coordinates are the table's columns, wherever the file has them.
      work.layout.order = *order;
      for (std::size_t k = 0; k < kCoordinates && !order->empty(); ++k)
        work.layout.columns[k] = (*order)[tableLayout_.columns[k]];
    }
    work.form = form_;
    return true;
  }

  // The output's header, once, from the first file whose rows begin, or for files without rows;
  // it fixes the output's form. Nothing else is in flight yet.
  void BeginTable(const TableLayout& layout, const std::optional<std::string>& header,
                  bool byteOrderMark, bool crLf) {
    tableBegun_ = true;
    form_.separator = options_.outputSeparator.value_or(OutputSeparatorOf(layout));
    form_.decimalComma = layout.decimalComma;
    form_.byteOrderMark = byteOrderMark;
    form_.crLf = crLf;
    RowSplitter splitter(layout.separator);
    WriteOutput(OutputHeader(layout, header ? splitter.Split(*header) : std::vector<RowField>{},
                             options_, form_));
  }

  bool WriteOutput(std::string_view text) {
    if (outputError_ == 0)
      outputError_ = WriteWholeRows(streams_.output, text) ? 0 : errno;
    return outputError_ == 0;
  }

  // With one thread, the record that the last block left open, put before the next block.
  static void PutCarryBefore(FileWork& work, LineBlock& block) {
    if (work.carry.empty())
      return;
    block.data.replace(0, block.begin, work.carry);
    block.begin = 0;
    for (std::uint32_t& line : block.tooLong)
      line += work.carryLines;
    work.carry.clear();
    work.carryLines = 0;
  }

  // The record that the block written left open, and the lines after it, to be read again with
  // the next block.
  static void KeepOpenRecord(FileWork& work, const LineBlock& block, const BlockResult& result) {
    if (!result.openRecord)
      return;
    work.carry.assign(block.data, *result.openRecord);
    work.carryLines = LineEnds(work.carry);
  }

  // The processor of the writing thread, for the file.
  BlockProcessor& WritingProcessor(const std::shared_ptr<FileWork>& file) {
    if (rejoinedWork_ != file) {
      rejoinedProcessor_.emplace(file->layout, *file->options, file->form);
      rejoinedWork_ = file;
    }
    return *rejoinedProcessor_;
  }

  // A block computed while the record before it was still open was computed from the wrong
  // place, up to where that record truly ends, and often a little further. From the first place
  // after it where the block's own computing began a record too, the two agree: the block's
  // result stands from there, and only what comes before it is computed again. Such a place is
  // looked for in the block's first kResumeSpan bytes, computed both ways again on this thread,
  // so that the computing of every block keeps nothing for the few that need it.
  bool TakeUpAfterCarry(FileWork& work, const BlockPipeline::Job& job) {
    const LineBlock& block = job.block;
    const char* const from = block.data.data() + block.begin;
    const std::size_t size = block.data.size() - block.begin;
    const auto* lineEnd =
        static_cast<const char*>(::memrchr(from, '\n', std::min(kResumeSpan, size)));
    if (lineEnd == nullptr || !block.tooLong.empty())
      return false;
    BlockProcessor& processor = WritingProcessor(job.work);
    own_.data.assign(from, static_cast<std::size_t>(lineEnd + 1 - from));
    own_.last = block.last && own_.data.size() == size;
    processor.ProcessKeepingResumes(own_, ownResult_);
    const std::size_t carried = work.carry.size();
    rejoined_.data.assign(work.carry);
    rejoined_.data.append(own_.data);
    rejoined_.begin = 0;
    rejoined_.tooLong.clear();
    rejoined_.last = own_.last;
    processor.ProcessKeepingResumes(rejoined_, rejoinedResult_);
    auto own = ownResult_.resumes.begin();
    for (const BlockResult::Resume& again : rejoinedResult_.resumes) {
      if (again.input <= carried)
        continue;
      const std::size_t at = again.input - carried;
      while (own != ownResult_.resumes.end() && own->input < at)
        ++own;
      if (own == ownResult_.resumes.end())
        return false;
      if (own->input != at)
        continue;
      work.carry.clear();
      work.carryLines = 0;
      if (WritePart(work, rejoinedResult_, {}, again))
        WritePart(work, job.result, *own, EndOf(job.result));
      return true;
    }
    return false;
  }

  // What is left of a block computed while the record before it was open, computed again after
  // that record's start, on the writing thread.
  void Recompute(FileWork& work, const BlockPipeline::Job& job) {
    const LineBlock& block = job.block;
    rejoined_.data = std::move(work.carry);
    rejoined_.data.append(block.data, block.begin);
    rejoined_.begin = 0;
    rejoined_.tooLong = block.tooLong;
    for (std::uint32_t& line : rejoined_.tooLong)
      line += work.carryLines;
    rejoined_.last = block.last;
    work.carry.clear();
    work.carryLines = 0;
    WritingProcessor(job.work).Process(rejoined_, rejoinedResult_);
    WritePart(work, rejoinedResult_, {}, EndOf(rejoinedResult_));
    KeepOpenRecord(work, rejoined_, rejoinedResult_);
  }

  // The place where a result ends.
  static BlockResult::Resume EndOf(const BlockResult& result) {
    return {0, static_cast<std::uint32_t>(result.output.View().size()),
            static_cast<std::uint32_t>(result.failures.size()), result.lines};
  }

  // Writes a result from one of its places to another, and reports its rows without a circle
  // there; false when the output failed.
  bool WritePart(FileWork& work, const BlockResult& result, const BlockResult::Resume& from,
                 const BlockResult::Resume& to) {
    if (!WriteOutput(result.output.View().substr(from.output, to.output - from.output)))
      return false;
    for (std::size_t i = from.failures; i < to.failures; ++i)
      LineFailed(work.name, work.lines + result.failures[i].line - from.lines + 1,
                 result.failures[i].reason);
    work.lines += to.lines - from.lines;
    rowsDone_ += to.lines - from.lines;
    return true;
  }

  // Writes a computed block and reports its rows without a circle, on the writing thread; false
  // when the output failed.
  bool WriteBlock(BlockPipeline::Job& job) {
    FileWork& work = *job.work;
    if (work.failed)
      return true;
    if (job.readError != 0) {
      work.failed = true;
      FileFailed(work.name, std::strerror(job.readError));
      return true;
    }
    if (work.carry.empty()) {
      WritePart(work, job.result, {}, EndOf(job.result));
      KeepOpenRecord(work, job.block, job.result);
    } else if (TakeUpAfterCarry(work, job)) {
      KeepOpenRecord(work, job.block, job.result);
    } else {
      Recompute(work, job);
    }
    if (outputError_ != 0)
      return false;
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
  FileIdentity output_;
  // The table: begun by the first file whose rows begin, whose columns every later file's must be.
  bool tableBegun_ = false;
  bool rowlessFileRead_ = false;
  OutputForm form_;
  FileColumns tableColumns_;
  TableLayout tableLayout_;
  std::string tableName_;
  // The writing thread's own, for the blocks it computes again.
  LineBlock rejoined_;
  BlockResult rejoinedResult_;
  LineBlock own_;
  BlockResult ownResult_;
  std::optional<BlockProcessor> rejoinedProcessor_;
  std::shared_ptr<FileWork> rejoinedWork_;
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
