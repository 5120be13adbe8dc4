// The bash completion loads in a plain bash and completes what the command lines take: the
// options of the screen and of --batch, the queues lpstat lists and paths for --printer.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A folder with a stand-in for lpstat that knows three queues, and two files to complete.
class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvel-completion-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "work" / "out");
    std::ofstream(dir_ / "work" / "report.prn");
    std::ofstream(dir_ / "work" / "rows.csv");
    const fs::path lpstat = dir_ / "bin" / "lpstat";
    // lpstat -e lists the destinations, one a line.
    std::ofstream(lpstat) << "#!/bin/sh\n[ \"$1\" = -e ] && printf 'office\\nofficejet\\nlab\\n'\n";
    fs::permissions(lpstat, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a plain bash (no start-up files, no bash-completion) in the work folder with the
  // script loaded, and the commands after it.
  std::string Bash(const std::string& commands) const {
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script) << "cd '" << (dir_ / "work").string() << "' || exit 9\n"
                          << "PATH='" << (dir_ / "bin").string() << "':\"$PATH\"\n"
                          << "source '" << QUORVEL_SOURCE_DIR
                          << "/completions/quorvel.bash' || exit 8\n"
                          << commands << "\n";
    FILE* pipe = popen(("bash --norc --noprofile '" + script.string() + "' 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return output;
  }

  // What Tab offers after the words, the last being the one completed, split as bash splits a
  // command line (at the "=" of an option too).
  std::vector<std::string> Complete(const std::string& words) const {
    const std::string output =
        Bash("COMP_WORDS=(" + words + ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n" +
             "_quorvel\nprintf '%s\\n' \"${COMPREPLY[@]}\" | sort");
    std::vector<std::string> offered;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty())
        offered.push_back(line);
    }
    return offered;
  }

  fs::path dir_;
};

using Offered = std::vector<std::string>;

TEST_F(CompletionTest, LoadsAndRegistersItselfForQuorvel) {
  EXPECT_EQ(Bash("complete -p quorvel"), "complete -F _quorvel quorvel\n");
}

TEST_F(CompletionTest, CompletesTheOptionsOfTheScreenAndOfTheBatchMode) {
  EXPECT_EQ(Complete("quorvel --pr"), Offered{"--printer="});
  EXPECT_EQ(Complete("quorvel --"), (Offered{"--batch", "--help", "--printer=", "--version"}));
  // --help and --version stand alone; the batch options come only with --batch.
  EXPECT_EQ(Complete("quorvel -P office --"), (Offered{"--batch", "--printer="}));
  EXPECT_EQ(Complete("quorvel --sk"), Offered{});
  EXPECT_EQ(Complete("quorvel --batch --sk"), Offered{"--skip-errors"});
  EXPECT_EQ(Complete("quorvel --batch --c"), (Offered{"--columns=", "--curve"}));
  EXPECT_EQ(Complete("quorvel --batch --places = 4 --d"),
            (Offered{"--decimal-comma", "--decimal-point"}));
  EXPECT_EQ(Complete("quorvel --batch --ou"), Offered{"--output-separator="});
  // After -- every word is a file.
  EXPECT_EQ(Complete("quorvel --batch -- --"), Offered{});
  EXPECT_EQ(Complete("quorvel --batch -- r"), (Offered{"report.prn", "rows.csv"}));
}

TEST_F(CompletionTest, ThePrinterCompletesTheQueuesLpstatListsAndPaths) {
  const Offered queues{"office", "officejet"};
  EXPECT_EQ(Complete("quorvel -P of"), queues);
  EXPECT_EQ(Complete("quorvel --printer of"), queues);
  EXPECT_EQ(Complete("quorvel --printer = of"), queues);
  EXPECT_EQ(Complete("quorvel --printer ="), (Offered{"lab", "office", "officejet"}));
  // Where "=" does not split words, the reply keeps the option before it.
  EXPECT_EQ(Complete("quorvel --printer=l"), Offered{"--printer=lab"});
  // A bare name is a queue to the program, so files are offered only for a path.
  EXPECT_EQ(Complete("quorvel -P re"), Offered{});
  EXPECT_EQ(Complete("quorvel -P ./re"), Offered{"./report.prn"});
  EXPECT_EQ(Complete("quorvel -P ./o"), Offered{"./out"});
}

TEST_F(CompletionTest, TheBatchValuesAreTheOnesTheOptionsTake) {
  EXPECT_EQ(Complete("quorvel --batch -p"), Offered{"-p"});
  EXPECT_EQ(Complete("quorvel --batch -p ''").size(), 10u);
  EXPECT_EQ(Complete("quorvel --batch --places = 7"), Offered{"7"});
  EXPECT_EQ(Complete("quorvel --batch --separator = t"), Offered{"tab"});
  EXPECT_EQ(Complete("quorvel --batch --output-separator t"), Offered{"tab"});
  EXPECT_EQ(Complete("quorvel --batch r"), (Offered{"report.prn", "rows.csv"}));
}

}  // namespace
}  // namespace quorvel
