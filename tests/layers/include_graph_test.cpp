// The layers of src/, read from the sources: each folder uses only itself and the folders below
// it, by an include or by a forward declaration of a type, and the table of arrows holds exactly
// the uses the code has. The libraries link the same way (src/*/CMakeLists.txt), so a use that
// runs back up shows here by name before it fails to link.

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

// What each folder uses besides itself, by an include or a forward declaration of one of its
// types: exactly the arrows the code has, so that a new one is a decision made here. The base is
// the bottom, used by every folder and using none.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"base", {}},
    {"numeric", {"base"}},
    {"solver", {"base", "numeric"}},
    // The sketch is drawn from the entry texts and the circle's numbers, knowing nothing of a
    // terminal.
    {"sketch", {"numeric"}},
    {"console", {"base"}},
    {"keys", {"console"}},
    {"terminal", {"base", "console", "keys"}},
    // The editor takes its keys from the console and reads numbers by numeric's grammar.
    {"editor", {"base", "console", "numeric"}},
    {"printer", {"base"}},
    // The screens show numbers and dates in numeric's texts, and hand the display the sketch.
    {"screens", {"base", "numeric", "solver", "sketch", "console", "editor"}},
    {"batch", {"base", "numeric", "solver"}},
    {"app", {"base", "numeric", "console", "terminal", "editor", "printer", "screens", "batch"}},
};

const fs::path kSources = fs::path(QUORVEL_SOURCE_DIR) / "src";

// One use of another folder by a file of src/: an include of one of its headers, or a forward
// declaration of one of its types.
struct Use {
  fs::path file;     // relative to src/
  std::string line;  // as written
  std::string used;  // the folder used
};

// The folder of a file of src/, "terminal" for src/terminal/terminal.h.
std::string FolderOf(const fs::path& relative) {
  return relative.parent_path().generic_string();
}

// Every source file of src/, relative to it.
std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
      files.push_back(entry.path().lexically_relative(kSources));
  }
  return files;
}

std::vector<std::string> Lines(const fs::path& relative) {
  std::ifstream in(kSources / relative);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The folders whose headers define each type name of the project (a class, struct, enum or
// alias at the start of a line).
std::map<std::string, std::set<std::string>> DefiningFolders() {
  static const std::regex kDefinition(
      R"re(^\s*(?:(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\b(?!\s*;)|using\s+(\w+)\s*=))re");
  std::map<std::string, std::set<std::string>> folders;
  for (const fs::path& file : SourceFiles()) {
    if (file.extension() != ".h")
      continue;
    std::smatch match;
    for (const std::string& line : Lines(file)) {
      if (std::regex_search(line, match, kDefinition))
        folders[match[1].matched ? match[1].str() : match[2].str()].insert(FolderOf(file));
    }
  }
  return folders;
}

// The uses of other folders by every source file, by folder.
std::map<std::string, std::vector<Use>> ReadUses() {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex kForward(R"re(^\s*(?:class|struct|union)\s+(\w+)\s*;)re");
  const auto defining = DefiningFolders();
  std::map<std::string, std::vector<Use>> uses;
  for (const fs::path& file : SourceFiles()) {
    const std::string folder = FolderOf(file);
    auto& ofFolder = uses[folder];
    std::smatch match;
    for (const std::string& line : Lines(file)) {
      if (std::regex_search(line, match, kInclude)) {
        const std::string used = FolderOf(fs::path(match[1].str()));
        if (used != folder)
          ofFolder.push_back({file, line, used});
      } else if (std::regex_search(line, match, kForward)) {
        const auto found = defining.find(match[1].str());
        if (found == defining.end() || found->second.contains(folder))
          continue;  // not a type of the project, or one of this folder's own
        for (const std::string& used : found->second)
          ofFolder.push_back({file, line, used});
      }
    }
  }
  return uses;
}

const std::map<std::string, std::vector<Use>>& Uses() {
  static const auto uses = ReadUses();
  return uses;
}

std::string Listed(const std::set<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders)
    text += (text.empty() ? "" : ", ") + folder;
  return text.empty() ? "nothing else" : text;
}

TEST(IncludeGraphTest, TheSourcesAreFound) {
  EXPECT_GT(Uses().size(), 5u) << "no sources under " << kSources;
}

TEST(IncludeGraphTest, EveryFolderHasItsRow) {
  for (const auto& [folder, uses] : Uses()) {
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
  const auto found = Uses().find(folder);
  if (found == Uses().end())
    GTEST_SKIP() << "src/" << folder << " has no sources";
  const std::set<std::string>& allowed = kAllowed.at(folder);
  for (const Use& use : found->second) {
    EXPECT_TRUE(allowed.contains(use.used))
        << "src/" << use.file.generic_string() << ": " << use.line << "\n  src/" << folder
        << " may use " << Listed(allowed);
  }
}

// An arrow the table allows and no file takes would let a new use in unseen.
TEST_P(IncludesOfFolder, UseEveryArrowTheTableAllows) {
  const std::string& folder = GetParam();
  std::set<std::string> used;
  if (const auto found = Uses().find(folder); found != Uses().end()) {
    for (const Use& use : found->second)
      used.insert(use.used);
  }
  for (const std::string& allowed : kAllowed.at(folder)) {
    EXPECT_TRUE(used.contains(allowed)) << "src/" << folder << " uses nothing of src/" << allowed
                                        << ": take the arrow out of the table in " << __FILE__;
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
