#include "batch/block_pipeline.h"

#include <algorithm>

namespace quorvel {

namespace {

// Blocks in flight for each thread: one being processed and one read ahead or waiting to be
// written.
constexpr std::size_t kSlotsPerThread = 2;

}  // namespace

BlockPipeline::BlockPipeline(int threads)
    : jobs_(kSlotsPerThread * static_cast<std::size_t>(std::max(threads, 1))),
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
  processor->Process(job.block, job.result);
}

void BlockPipeline::Submit(bool mayRunHere) {
  Job& job = Next();
  job.done = false;
  ++inFlight_;
  if (threads_ == 1 || (mayRunHere && workers_.empty())) {
    Process(job, processor_, processorWork_);
    job.done = true;
    return;
  }
  if (workers_.empty()) {
    for (int i = 0; i < threads_; ++i)
      workers_.emplace_back([this] { Work(); });
  }
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(&job);
  }
  work_.notify_one();
}

BlockPipeline::Job& BlockPipeline::Oldest() {
  Job& job = jobs_[oldest_];
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return job.done; });
  return job;
}

void BlockPipeline::Release() {
  oldest_ = (oldest_ + 1) % jobs_.size();
  --inFlight_;
}

void BlockPipeline::Work() {
  std::optional<BlockProcessor> processor;
  std::shared_ptr<const FileWork> processorWork;
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_)
      return;
    Job* job = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    Process(*job, processor, processorWork);
    lock.lock();
    job->done = true;
    done_.notify_all();
  }
}

}  // namespace quorvel
