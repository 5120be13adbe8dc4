#pragma once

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
  char outputSeparator = ',';
  std::string name;         // as messages show it
  std::uint64_t size = 0;   // for the progress line; 0 when none is shown
  std::uint64_t lines = 0;  // lines before the first block; then counted by the writing alone
  bool failed = false;      // reading failed: nothing more of the file is written
};

// Blocks computed on worker threads and written, in the order they were given, by the thread
// that gives them: a fixed number in flight at once, so that the output is the same for any
// number of threads and memory stays bounded whatever the input. The workers only compute; every
// write, and all that a write touches, is on the caller's thread, between its calls. No thread is
// started for a block that may run on the caller's own: with one thread, or for a file of one
// block.
class BlockPipeline {
 public:
  struct Job {
    LineBlock block;
    std::shared_ptr<FileWork> work;
    std::uint64_t bytesRead = 0;  // of the file, once the block was read
    BlockResult result;
    int readError = 0;  // reading the block's lines failed with it: the block has no result
    bool done = false;  // computed; guarded by the pipeline's lock
    std::exception_ptr failure;  // what computing it threw
  };
  // Writes a processed block; false when the output has failed and nothing more is to be
  // written.
  using Write = std::function<bool(Job&)>;

  // With `slots` blocks in flight at most; by default one for each thread and a few besides.
  BlockPipeline(int threads, Write write, std::optional<std::size_t> slots = std::nullopt);
  // Stops the threads; the blocks in flight are let go unwritten.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // The slot to fill next, once one is free: first writes the oldest blocks computed, waiting
  // for the oldest when every slot is in flight.
  Job& Next();
  // Computes and writes the slot Next() gave: on the threads or, with `mayRunHere` and no thread
  // started yet, at once on the caller's. With `mayRunHere` the input may have nothing more for
  // now, so every block in flight is written before it returns. Throws std::logic_error after
  // Close(), taking nothing.
  void Submit(bool mayRunHere);
  // Writes every block given, or lets it go unwritten after a failed write.
  void Flush();
  // No block is to come: each thread ends once no block waits for it, so that the threads are
  // gone by the time the last block is written rather than woken to end then.
  void Close();
  // True when blocks may be computed on more than one thread.
  bool Parallel() const { return threads_ > 1; }

  // When computing a block threw, Next(), Submit() and Flush() throw it as they come to write
  // that block: the blocks before it are written, and none after it.

 private:
  void Work();
  // Writes the oldest blocks computed until no more than `mostInFlight` are left in flight,
  // waiting for them as needed, then any others already computed; called with the lock held,
  // which it gives up while it writes.
  void WriteComputed(std::unique_lock<std::mutex>& lock, std::size_t mostInFlight);
  static void Process(Job& job, std::optional<BlockProcessor>& processor,
                      std::shared_ptr<const FileWork>& processorWork);
  void Start();

  Write write_;
  std::vector<Job> jobs_;
  int threads_;
  // The caller's alone: the oldest block in flight and how many are.
  std::size_t oldest_ = 0;
  std::size_t inFlight_ = 0;
  std::mutex mutex_;
  std::condition_variable work_;      // a block is waiting, or the threads are to stop
  std::condition_variable computed_;  // a block is computed
  std::deque<Job*> waiting_;          // guarded by mutex_, as are the three below
  bool stopping_ = false;
  bool closed_ = false;
  bool writeFailed_ = false;  // the blocks still to come are let go without being computed
  std::vector<std::thread> workers_;
  // The caller's own, for the blocks it runs itself.
  std::optional<BlockProcessor> processor_;
  std::shared_ptr<const FileWork> processorWork_;
};

}  // namespace quorvel
