#pragma once

#include <unistd.h>

#include "batch/batch_command_line.h"

namespace quorvel {

// Exit statuses of a batch run.
inline constexpr int kBatchAllCircles = 0;       // every triangle line gave a circle
inline constexpr int kBatchSomeLinesFailed = 1;  // some line gave no circle or was not understood
inline constexpr int kBatchCannotRead = 2;       // a file could not be opened or read
inline constexpr int kBatchWriteFailed = 74;     // standard output could not be written (EX_IOERR)

// Where a batch run reads standard input and writes its results and its messages.
struct BatchStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int errors = STDERR_FILENO;
};

// Reads triangles from the files (or standard input) and writes the CSV of their circles, each
// line reported on the error stream as FILE:LINE: when it gives none. Returns the exit status.
int RunBatch(const BatchOptions& options, const BatchStreams& streams);

}  // namespace quorvel
