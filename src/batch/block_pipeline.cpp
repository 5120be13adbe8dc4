#include "batch/block_pipeline.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

namespace {

// Blocks in flight besides one for each thread: the one being read and a few computed that wait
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
    processor.emplace(work.layout, *work.options, work.outputSeparator);
    processorWork = job.work;
  }
  job.readError = ReadLines(job.block);
  if (job.readError == 0)
    processor->Process(job.block, job.result);
}

BlockPipeline::Job& BlockPipeline::Next() {
  std::unique_lock lock(mutex_);
  WriteComputed(lock, jobs_.size() - 1);
  return jobs_[(oldest_ + inFlight_) % jobs_.size()];
}

void BlockPipeline::Start() {
  for (int i = 0; i < threads_; ++i)
    workers_.emplace_back([this] { Work(); });
}

void BlockPipeline::Submit(bool mayRunHere) {
  std::unique_lock lock(mutex_);
  if (closed_)
    throw std::logic_error("a block given to a closed pipeline");
  Job& job = jobs_[(oldest_ + inFlight_) % jobs_.size()];
  job.done = false;
  job.failure = nullptr;
  if (workers_.empty() && (threads_ == 1 || mayRunHere)) {
    // Nothing is in flight before it: it is computed and written at once.
    const bool letGo = writeFailed_;
    lock.unlock();
    if (letGo)
      return;
    Process(job, processor_, processorWork_);
    const bool written = write_(job);
    lock.lock();
    writeFailed_ = !written;
    return;
  }
  if (workers_.empty())
    Start();
  ++inFlight_;
  waiting_.push_back(&job);
  work_.notify_one();
  if (mayRunHere)
    WriteComputed(lock, 0);
}

void BlockPipeline::Flush() {
  std::unique_lock lock(mutex_);
  WriteComputed(lock, 0);
}

void BlockPipeline::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  work_.notify_all();
}

// After a failure the thread takes no other block: every block older than the one that failed
// has been taken already, and is computed and written before the failure is thrown.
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
    const bool letGo = writeFailed_;
    lock.unlock();
    if (!letGo) {
      try {
        Process(*job, processor, processorWork);
      } catch (...) {
        job->failure = std::current_exception();
      }
    }
    lock.lock();
    job->done = true;
    computed_.notify_one();
    if (job->failure)
      return;
  }
}

void BlockPipeline::WriteComputed(std::unique_lock<std::mutex>& lock, std::size_t mostInFlight) {
  while (inFlight_ > 0) {
    Job& job = jobs_[oldest_];
    if (!job.done) {
      if (inFlight_ <= mostInFlight)
        return;
      computed_.wait(lock, [&] { return job.done; });
    }
    if (job.failure)
      std::rethrow_exception(job.failure);
    if (!writeFailed_) {
      lock.unlock();
      const bool written = write_(job);
      lock.lock();
      writeFailed_ = !written;
    }
    oldest_ = (oldest_ + 1) % jobs_.size();
    --inFlight_;
  }
}

}  // namespace quorvel
