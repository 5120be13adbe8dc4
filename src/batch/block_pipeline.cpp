#include "batch/block_pipeline.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace quorvel {

namespace {

// Blocks in flight besides one for each thread: the one being read and a few finished that wait
// for an older one. More only touch more memory, and a run's buffers stay in the shared cache.
constexpr std::size_t kSlotsBesideThreads = 3;

}  // namespace

BlockPipeline::BlockPipeline(int threads, Write write, std::optional<std::size_t> slots)
    : write_(std::move(write)),
      jobs_(std::max<std::size_t>(
          slots.value_or(static_cast<std::size_t>(std::max(threads, 1)) + kSlotsBesideThreads), 1)),
      threads_(std::max(threads, 1)) {}

BlockPipeline::~BlockPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

void BlockPipeline::Process(Job& job, std::optional<BlockProcessor>& processor,
                            std::shared_ptr<const FileWork>& processorWork) {
  if (processorWork != job.work) {
    const FileWork& work = *job.work;
    processor.emplace(work.layout, *work.options, work.form);
    processorWork = job.work;
  }
  job.readError = ReadLines(job.block);
  if (job.readError == 0)
    processor->Process(job.block, job.result);
}

void BlockPipeline::ThrowFailure() const {
  if (failure_)
    std::rethrow_exception(failure_);
}

void BlockPipeline::Fail(std::exception_ptr failure) {
  if (!failure_)
    failure_ = std::move(failure);
  stopping_ = true;
  work_.notify_all();
  freed_.notify_all();
}

BlockPipeline::Job& BlockPipeline::Next() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return inFlight_ < jobs_.size() || failure_; });
  ThrowFailure();
  return jobs_[(oldest_ + inFlight_) % jobs_.size()];
}

// As many threads as the system lets start (a limit on processes or on memory may refuse some):
// the output is the same for any number, and with none the blocks run on the caller's.
void BlockPipeline::Start() {
  startTried_ = true;
  try {
    for (int i = 0; i < threads_; ++i)
      workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
}

void BlockPipeline::Submit(bool mayRunHere) {
  std::unique_lock lock(mutex_);
  ThrowFailure();
  if (closed_)
    throw std::logic_error("a block given to a closed pipeline");
  Job& job = jobs_[(oldest_ + inFlight_) % jobs_.size()];
  job.done = false;
  job.failure = nullptr;
  if (workers_.empty() && threads_ > 1 && !mayRunHere && !startTried_)
    Start();
  if (workers_.empty()) {
    // Nothing is in flight before it: it is processed and written at once.
    lock.unlock();
    Process(job, processor_, processorWork_);
    writeFailed_ = writeFailed_ || !write_(job);
    return;
  }
  ++inFlight_;
  waiting_.push_back(&job);
  lock.unlock();
  work_.notify_one();
}

void BlockPipeline::Flush() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return inFlight_ == 0 || failure_; });
  ThrowFailure();
}

void BlockPipeline::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  work_.notify_all();
}

void BlockPipeline::Work() {
  std::optional<BlockProcessor> processor;
  std::shared_ptr<const FileWork> processorWork;
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [&] { return stopping_ || closed_ || !waiting_.empty(); });
    if (stopping_ || waiting_.empty())
      return;
    Job* job = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    try {
      Process(*job, processor, processorWork);
    } catch (...) {
      job->failure = std::current_exception();
    }
    lock.lock();
    job->done = true;
    WriteFinished(lock);
  }
}

// After a failed write the blocks are still taken in turn, unwritten, so that the reading ends.
void BlockPipeline::WriteFinished(std::unique_lock<std::mutex>& lock) {
  if (writing_)
    return;
  writing_ = true;
  while (!stopping_ && inFlight_ > 0 && jobs_[oldest_].done) {
    Job& job = jobs_[oldest_];
    if (job.failure) {
      Fail(job.failure);
      break;
    }
    lock.unlock();
    try {
      writeFailed_ = writeFailed_ || !write_(job);
    } catch (...) {
      lock.lock();
      writing_ = false;
      Fail(std::current_exception());
      return;
    }
    lock.lock();
    oldest_ = (oldest_ + 1) % jobs_.size();
    --inFlight_;
    freed_.notify_all();
  }
  writing_ = false;
}

}  // namespace quorvel
