// The layers of src/, read from the sources: each folder includes only itself and the folders
// below it. The libraries link the same way (src/*/CMakeLists.txt), so an include that runs back
// up shows here by name before it fails to link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// What each folder may include besides itself. The base is the bottom: used by every folder and
// using none.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"base", {}},
    {"numeric", {"base"}},
    {"solver", {"base", "numeric"}},
    // The sketch is drawn from the entries and the solver's circle, knowing nothing of a terminal.
    {"sketch", {"base", "numeric", "solver"}},
    {"console", {"base"}},
    {"keys", {"base", "console"}},
    {"terminal", {"base", "console", "keys"}},
    // The editor takes its keys from the console and reads numbers by numeric's grammar.
    {"editor", {"base", "console", "numeric"}},
    {"printer", {"base"}},
    // The screens show numbers and dates in numeric's texts, and hand the display the sketch.
    {"screens", {"base", "numeric", "solver", "sketch", "console", "editor", "printer"}},
    {"batch", {"base", "numeric", "solver"}},
    {"app",
     {"base", "numeric", "solver", "console", "keys", "terminal", "editor", "printer", "screens",
      "batch"}},
};

const fs::path kSources = fs::path(QUORVEL_SOURCE_DIR) / "src";

// One include of a header of the project, by a file of src/.
struct Include {
  fs::path file;         // relative to src/
  std::string line;      // as written
  std::string included;  // the folder of the included header
};

// The folder of a file of src/, "terminal" for src/terminal/terminal.h.
std::string FolderOf(const fs::path& relative) {
  return relative.parent_path().generic_string();
}

// The project's own includes ("folder/name.h") of every source file, by folder.
std::map<std::string, std::vector<Include>> ReadIncludes() {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::map<std::string, std::vector<Include>> includes;
  for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
      continue;
    const fs::path relative = entry.path().lexically_relative(kSources);
    auto& ofFolder = includes[FolderOf(relative)];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, kInclude))
        ofFolder.push_back({relative, line, FolderOf(fs::path(match[1].str()))});
    }
  }
  return includes;
}

const std::map<std::string, std::vector<Include>>& Includes() {
  static const auto includes = ReadIncludes();
  return includes;
}

std::string Listed(const std::set<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders)
    text += (text.empty() ? "" : ", ") + folder;
  return text.empty() ? "nothing else" : text;
}

TEST(IncludeGraphTest, TheSourcesAreFound) {
  EXPECT_GT(Includes().size(), 5u) << "no sources under " << kSources;
}

TEST(IncludeGraphTest, EveryFolderHasItsRow) {
  for (const auto& [folder, includes] : Includes()) {
    EXPECT_TRUE(kAllowed.contains(folder))
        << "src/" << folder << " is in no layer: give it a row in the table of " << __FILE__;
  }
}

// The table itself runs one way: no folder may reach itself through the arrows it allows.
TEST(IncludeGraphTest, TheAllowedArrowsHaveNoCycle) {
  for (const auto& [start, unused] : kAllowed) {
    std::set<std::string> reached;
    std::vector<std::string> open(kAllowed.at(start).begin(), kAllowed.at(start).end());
    while (!open.empty()) {
      const std::string folder = open.back();
      open.pop_back();
      ASSERT_NE(folder, start) << start << " reaches itself";
      if (!reached.insert(folder).second || !kAllowed.contains(folder))
        continue;
      open.insert(open.end(), kAllowed.at(folder).begin(), kAllowed.at(folder).end());
    }
  }
}

class IncludesOfFolder : public testing::TestWithParam<std::string> {};

TEST_P(IncludesOfFolder, RunOnlyDownwards) {
  const std::string& folder = GetParam();
  const auto found = Includes().find(folder);
  if (found == Includes().end())
    GTEST_SKIP() << "src/" << folder << " has no sources";
  const std::set<std::string>& allowed = kAllowed.at(folder);
  for (const Include& include : found->second) {
    EXPECT_TRUE(include.included == folder || allowed.contains(include.included))
        << "src/" << include.file.generic_string() << ": " << include.line << "\n  src/" << folder
        << " may include " << Listed(allowed);
  }
}

std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  for (const auto& [folder, allowed] : kAllowed)
    folders.push_back(folder);
  return folders;
}

INSTANTIATE_TEST_SUITE_P(Layers, IncludesOfFolder, testing::ValuesIn(Folders()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '/')
                               c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace quorvel
