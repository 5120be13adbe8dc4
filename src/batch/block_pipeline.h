#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/block_processor.h"
#include "batch/block_reader.h"

namespace quorvel {

// How the blocks of one file are to be processed: shared by every block of the file.
struct FileWork {
  TableLayout layout;
  const BatchOptions* options;
  char outputSeparator;
};

// Blocks processed on worker threads and handed back in the order they were given, a fixed
// number in flight at once, so that the output is the same for any number of threads and memory
// stays bounded whatever the input. No thread is started before a block is given that may not
// run on the caller's own.
class BlockPipeline {
 public:
  struct Job {
    LineBlock block;
    std::shared_ptr<const FileWork> work;
    BlockResult result;
    bool done = false;
  };

  // `threads` workers at most; with 1 every block runs on the caller's thread.
  explicit BlockPipeline(int threads);
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // True when every slot is in flight: the oldest must be taken before another is given.
  bool Full() const { return inFlight_ == jobs_.size(); }
  bool Empty() const { return inFlight_ == 0; }
  // The slot to fill next; not Full().
  Job& Next() { return jobs_[(oldest_ + inFlight_) % jobs_.size()]; }
  // Processes the slot Next() gave: on a worker or, with `mayRunHere` and no worker yet, at once.
  void Submit(bool mayRunHere);
  // The oldest slot in flight, once it is done; not Empty().
  Job& Oldest();
  // Frees the oldest slot.
  void Release();

 private:
  struct Worker;
  void Work();
  static void Process(Job& job, std::optional<BlockProcessor>& processor,
                      std::shared_ptr<const FileWork>& processorWork);

  std::vector<Job> jobs_;
  std::size_t oldest_ = 0;
  std::size_t inFlight_ = 0;
  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_;  // a job is waiting, or the workers are to stop
  std::condition_variable done_;  // a job is done
  std::deque<Job*> waiting_;
  bool stopping_ = false;
  // The caller's own, for the blocks it runs itself.
  std::optional<BlockProcessor> processor_;
  std::shared_ptr<const FileWork> processorWork_;
};

}  // namespace quorvel
