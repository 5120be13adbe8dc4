// The version is written once, in the top-level CMakeLists.txt; the files that must repeat it are
// checked against it here, so that a release cannot ship with two versions.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "source_file.h"
#include "support/entry_screen_picture.h"

namespace quorvel {
namespace {

// The first match of the pattern's group 1, or a note saying the pattern was not found.
std::string Found(const std::string& text, const char* pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern)))
    return std::string("nothing matching ") + pattern;
  return match[1];
}

TEST(VersionTest, ThePackageTheManPageAndTheBannerNameTheProjectVersion) {
  const std::string version = QUORVEL_VERSION;
  const std::string majorMinor = Found(version, R"(^(\d+\.\d+)\.)");
  struct Place {
    const char* name;
    std::string shown;
    std::string expected;
  };
  const Place places[] = {
      // The latest entry is the first; its version becomes the package's.
      {"debian/changelog", Found(SourceFile("debian/changelog"), R"(^quorvel \(([^)]*)\))"),
       version},
      {"docs/quorvel.1 header",
       Found(SourceFile("docs/quorvel.1"), R"re((?:^|\n)\.TH [^\n]*"quorvel ([^"]*)")re"), version},
      {"the entry screen's banner", Found(std::string(kEntryScreen), R"( Quorvel \(v([^)]*)\) )"),
       majorMinor},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(place.shown, place.expected);
  }
}

}  // namespace
}  // namespace quorvel
