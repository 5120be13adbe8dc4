#include "batch/block_pipeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The rows of block i: triangles whose circles tell the blocks apart. Every seventh block is
// long, so that the blocks after it are computed first.
std::string Rows(int i) {
  const std::string row =
      std::to_string(i) + ",0," + std::to_string(i + 2) + ",0," + std::to_string(i) + ",2";
  std::string rows;
  for (int n = i % 7 == 0 ? 4000 : 3; n > 0; --n)
    rows += row + "\n";
  return rows;
}

// What block i gives.
std::string Output(int i) {
  const std::string row = std::to_string(i) + ",0," + std::to_string(i + 2) + ",0," +
                          std::to_string(i) + ",2," + std::to_string(i + 1) + ",1,1.4142,\n";
  std::string output;
  for (int n = i % 7 == 0 ? 4000 : 3; n > 0; --n)
    output += row;
  return output;
}

// One file's blocks, given to the pipeline in turn.
class Blocks {
 public:
  Blocks() { work_->options = &options_; }

  // Gives block i, or a block that claims more bytes than memory can hold: reading it into
  // memory throws, on whichever thread computes it.
  void Submit(BlockPipeline& pipeline, int i, bool mayRunHere = false, bool unreadable = false) {
    BlockPipeline::Job& job = pipeline.Next();
    job.block.data = Rows(i);
    job.block.begin = 0;
    job.block.tooLong.clear();
    job.block.fd = unreadable ? 0 : -1;
    job.block.size = unreadable ? SIZE_MAX : 0;
    job.work = work_;
    pipeline.Submit(mayRunHere);
  }

 private:
  BatchOptions options_;
  std::shared_ptr<FileWork> work_ = std::make_shared<FileWork>();
};

// The outputs of the blocks written, in the order written; the write counted `failAt` from 0
// fails.
class Written {
 public:
  explicit Written(int failAt = -1) : failAt_(failAt) {}

  BlockPipeline::Write Writer() {
    return [this](BlockPipeline::Job& job) {
      std::lock_guard lock(mutex_);
      outputs_.emplace_back(job.result.output.View());
      return static_cast<int>(outputs_.size()) - 1 != failAt_;
    };
  }
  std::vector<std::string> Outputs() {
    std::lock_guard lock(mutex_);
    return outputs_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> outputs_;
  int failAt_;
};

std::vector<std::string> Outputs(int from, int to) {
  std::vector<std::string> outputs;
  for (int i = from; i < to; ++i)
    outputs.push_back(Output(i));
  return outputs;
}

// True when the outputs are those of the first blocks, in order.
bool InOrderFromTheFirst(const std::vector<std::string>& outputs) {
  return outputs == Outputs(0, static_cast<int>(outputs.size()));
}

TEST(BlockPipeline, BlocksAreWrittenInTheOrderGivenForAnyNumberOfThreads) {
  for (const int threads : {1, 2, 15, 40}) {
    SCOPED_TRACE(threads);
    Written written;
    BlockPipeline pipeline(threads, written.Writer());
    Blocks blocks;
    // Some blocks may run on the caller's thread; it must not overtake those in flight.
    for (int i = 0; i < 10; ++i)
      blocks.Submit(pipeline, i, i % 5 == 0);
    pipeline.Flush();
    EXPECT_EQ(written.Outputs(), Outputs(0, 10));
    for (int i = 10; i < 24; ++i)
      blocks.Submit(pipeline, i, i % 5 == 0);
    pipeline.Close();
    pipeline.Flush();
    EXPECT_EQ(written.Outputs(), Outputs(0, 24));
  }
}

TEST(BlockPipeline, OneSlotIsEnough) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Written written;
    BlockPipeline pipeline(threads, written.Writer(), 1);
    Blocks blocks;
    for (int i = 0; i < 16; ++i)
      blocks.Submit(pipeline, i);
    pipeline.Close();
    pipeline.Flush();
    EXPECT_EQ(written.Outputs(), Outputs(0, 16));
  }
}

// The reading goes on until it sees the failure, so the blocks given after it must still be
// taken in turn, and none of them written.
TEST(BlockPipeline, AFailedWriteIsTheLastAndTheBlocksInFlightAreLetGo) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Written written(2);
    {
      BlockPipeline pipeline(threads, written.Writer());
      Blocks blocks;
      for (int i = 0; i < 30; ++i)
        blocks.Submit(pipeline, i);
      pipeline.Close();
      pipeline.Flush();
      EXPECT_EQ(written.Outputs(), Outputs(0, 3));
    }
    EXPECT_EQ(written.Outputs(), Outputs(0, 3));
  }
}

TEST(BlockPipeline, ABlockGivenAfterTheCloseIsRefused) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Written written;
    BlockPipeline pipeline(threads, written.Writer());
    Blocks blocks;
    for (int i = 0; i < 3; ++i)
      blocks.Submit(pipeline, i);
    pipeline.Close();
    EXPECT_THROW(blocks.Submit(pipeline, 3), std::logic_error);
    pipeline.Flush();
    EXPECT_EQ(written.Outputs(), Outputs(0, 3));
  }
}

// What one thread would have written before the exception is written, and nothing after it.
TEST(BlockPipeline, AWorkersExceptionIsThrownOnTheReadingThreadAfterTheBlocksBeforeIt) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Written written;
    {
      BlockPipeline pipeline(threads, written.Writer());
      Blocks blocks;
      EXPECT_THROW(
          {
            for (int i = 0; i < 20; ++i)
              blocks.Submit(pipeline, i, false, i == 10);
            pipeline.Close();
            pipeline.Flush();
          },
          std::length_error);
    }
    EXPECT_EQ(written.Outputs(), Outputs(0, 10));
  }
}

// As when the reading thread fails with blocks in flight: the pipeline goes first, and no write
// outlives it.
TEST(BlockPipeline, APipelineEndedWithBlocksInFlightStopsAndWritesNothingAfter) {
  Written written;
  std::optional<BlockPipeline> pipeline(std::in_place, 4, written.Writer());
  Blocks blocks;
  for (int i = 0; i < 20; ++i)
    blocks.Submit(*pipeline, i);
  pipeline.reset();
  const std::vector<std::string> outputs = written.Outputs();
  EXPECT_TRUE(InOrderFromTheFirst(outputs));
  // Nothing is left running that could write.
  EXPECT_EQ(written.Outputs().size(), outputs.size());
}

}  // namespace
}  // namespace quorvel
