#pragma once

#include <string>
#include <vector>

namespace quorvel {

// The program under test is built with a sanitizer, whose own memory counts in the program's and
// would not fit under a limit on it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Where a run of the built program sends its standard output.
enum class OutputTo {
  kPipe,        // a pipe read to its end
  kFullDevice,  // /dev/full: every write fails for want of space
  kClosedPipe,  // a pipe whose reader goes away after the first line
};

// What one run of the built program did.
struct BatchProcess {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;
  std::string errorOutput;
};

// Runs the built program with the arguments, `input` on its standard input and nothing else to
// read: no terminal anywhere.
// In a child process: becomes the built program with these arguments (status 127 when it cannot).
[[noreturn]] void ExecQuorvel(const std::vector<std::string>& args);

BatchProcess RunQuorvel(const std::vector<std::string>& args, const std::string& input = "",
                        OutputTo outputTo = OutputTo::kPipe);

// The fields of a line of the program's output that holds no quotes, at its commas.
std::vector<std::string> CommaFields(const std::string& line);

// A directory of its own for one test's files, removed with them at the end.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Writes a file of the directory and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quorvel
