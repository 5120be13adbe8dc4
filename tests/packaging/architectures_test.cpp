// The Debian package is offered only where the digits are proven: on this machine's x86-64 and on
// each architecture that make cross-test builds and runs under qemu against the golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "source_file.h"

namespace quorvel {
namespace {

// The words of group 1 of the pattern's first match, sorted.
std::vector<std::string> Words(const std::string& text, const char* pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern)))
    return {std::string("nothing matching ") + pattern};
  std::istringstream words(match[1]);
  std::vector<std::string> found;
  for (std::string word; words >> word;)
    found.push_back(word);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(ArchitecturesTest, ThePackageListsTheNativeOneAndEachThatTheCrossTestsProve) {
  std::vector<std::string> proven =
      Words(SourceFile("scripts/cross-test.sh"), R"((?:^|\n)all=\(([^)]*)\))");
  proven.push_back("amd64");
  std::sort(proven.begin(), proven.end());
  EXPECT_EQ(Words(SourceFile("debian/control"), R"((?:^|\n)Architecture: ([^\n]*))"), proven);
  EXPECT_GE(proven.size(), 6U);
}

}  // namespace
}  // namespace quorvel
