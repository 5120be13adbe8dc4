#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/block_processor.h"
#include "batch/block_reader.h"

namespace quorvel {

// How the blocks of one file are to be processed, and what their writing needs to know of the
// file: shared by every block of the file.
struct FileWork {
  TableLayout layout;
  const BatchOptions* options = nullptr;
  OutputForm form;
  std::string name;         // as messages show it
  std::uint64_t size = 0;   // for the progress line; 0 when none is shown
  std::uint64_t lines = 0;  // lines before the first block; then counted by the writing alone
  std::atomic<bool> failed = false;  // reading failed: nothing more of the file is written
  // The start of a record that the last block written left open, to be read again with the
  // blocks after it; its lines are not in `lines` yet. The writing's alone.
  std::string carry;
  std::uint32_t carryLines = 0;
};

// Blocks processed on worker threads and written in the order they were given, a fixed number in
// flight at once: the output is the same for any number of threads, reading and writing overlap,
// and memory stays bounded whatever the input. The worker that finishes the oldest block writes
// it, and every finished block after it, while the others go on computing: no thread waits to be
// woken to write, and no more threads run than were asked for besides the reading one. No thread
// is started for a block that may run on the caller's own: with one thread, or for a file of one
// block.
//
// What the workers touch is the pipeline's own, the blocks' files (shared) and what the writer
// touches: whoever owns the writer's state must let the pipeline go first. Once it is being
// destroyed, or a worker has failed, no write begins.
class BlockPipeline {
 public:
  struct Job {
    LineBlock block;
    std::shared_ptr<FileWork> work;
    std::uint64_t bytesRead = 0;  // of the file, once the block was read
    BlockResult result;
    int readError = 0;  // reading the block's lines failed with it: the block has no result
    bool done = false;
    std::exception_ptr failure;  // what computing it threw
  };
  // Writes a processed block; false when the output has failed and nothing more is to be
  // written.
  using Write = std::function<bool(Job&)>;

  // With `slots` blocks in flight at most; by default one for each thread and a few besides.
  BlockPipeline(int threads, Write write, std::optional<std::size_t> slots = std::nullopt);
  // Stops the threads: a write under way is finished, and no other begins.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // The slot to fill next, once one is free.
  Job& Next();
  // Processes and writes the slot Next() gave: on the threads or, with `mayRunHere` and no
  // thread started yet, at once on the caller's. Throws std::logic_error after Close(), taking
  // nothing.
  void Submit(bool mayRunHere);
  // Returns once every block given has been written, or let go unwritten after a failed write.
  void Flush();
  // No block is to come: each thread ends once no block waits for it, so that the threads are
  // gone by the time the last block is written rather than woken to end then.
  void Close();
  // True when blocks may be computed on more than one thread.
  bool Parallel() const { return threads_ > 1; }

  // When computing a block threw, the blocks before it are written, none after it, and Next(),
  // Submit() and Flush() throw it on the caller's thread: as if the caller had computed it.

 private:
  void Work();
  // Writes the oldest blocks while they are processed, unless another thread is writing them;
  // called with the lock held, which it gives up while it writes.
  void WriteFinished(std::unique_lock<std::mutex>& lock);
  // Keeps a worker's exception for the caller and stops every thread; with the lock held.
  void Fail(std::exception_ptr failure);
  // Throws the exception Fail kept, if there is one; with the lock held.
  void ThrowFailure() const;
  static void Process(Job& job, std::optional<BlockProcessor>& processor,
                      std::shared_ptr<const FileWork>& processorWork);
  void Start();

  Write write_;
  std::vector<Job> jobs_;
  int threads_;
  std::mutex mutex_;
  std::condition_variable work_;   // a block is waiting, or the threads are to stop
  std::condition_variable freed_;  // a block is written, or a worker failed
  std::size_t oldest_ = 0;         // guarded by mutex_, as are the six below
  std::size_t inFlight_ = 0;
  std::deque<Job*> waiting_;
  bool stopping_ = false;
  bool closed_ = false;
  bool writing_ = false;        // a thread is writing blocks
  std::exception_ptr failure_;  // what a worker threw, once its block's turn came
  bool writeFailed_ = false;    // used by the thread that is writing alone
  std::vector<std::thread> workers_;
  bool startTried_ = false;  // threads are started once, or never again once none would start
  // The caller's own, for the blocks it runs itself.
  std::optional<BlockProcessor> processor_;
  std::shared_ptr<const FileWork> processorWork_;
};

}  // namespace quorvel
