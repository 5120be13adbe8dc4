// The program's digits are defined by the 80-bit extended format, not by whatever long double a
// compiler has: outside the files that implement Extended, no source may use long double or a
// long double literal, which would give other digits on other processors.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Past the string or character literal that starts at `at`: raw strings end at their
// delimiter, others at the first quote not escaped.
std::size_t PastLiteral(const std::string& text, std::size_t at) {
  const char quote = text[at];
  if (quote == '"' && at > 0 && text[at - 1] == 'R') {
    const std::size_t open = text.find('(', at);
    if (open == std::string::npos)
      return text.size();
    const std::string close = ")" + text.substr(at + 1, open - at - 1) + "\"";
    const std::size_t end = text.find(close, open);
    return end == std::string::npos ? text.size() : end + close.size();
  }
  std::size_t i = at + 1;
  while (i < text.size() && text[i] != quote && text[i] != '\n')
    i += text[i] == '\\' ? 2 : 1;
  return i + 1;
}

// The numeric literals of a text ending in a single l or L (1e14L, 0.5l), skipping those that
// name an integer type (1LL, 2UL) and the ends of identifiers.
std::vector<std::string> LongLiterals(const std::string& text) {
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"' || text[i] == '\'') {
      i = PastLiteral(text, i);
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    const bool digit =
        std::isdigit(c) != 0 || (c == '.' && i + 1 < text.size() &&
                                 std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0);
    const bool starts =
        digit && (i == 0 || (std::isalnum(static_cast<unsigned char>(text[i - 1])) == 0 &&
                             text[i - 1] != '_' && text[i - 1] != '.'));
    if (!starts) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size()) {
      const auto d = static_cast<unsigned char>(text[end]);
      const bool sign = (text[end] == '+' || text[end] == '-') &&
                        std::string("eEpP").find(text[end - 1]) != std::string::npos;
      if (std::isalnum(d) == 0 && d != '.' && d != '_' && d != '\'' && !sign)
        break;
      ++end;
    }
    const std::string token = text.substr(i, end - i);
    const char last = token.back();
    const char before = token.size() > 1 ? token[token.size() - 2] : '0';
    if ((last == 'l' || last == 'L') && std::string("lLuU").find(before) == std::string::npos)
      found.push_back(token);
    i = end;
  }
  return found;
}

TEST(ExtendedOnlyTest, NoSourceOutsideTheExtendedTypeUsesLongDouble) {
  const std::filesystem::path root = std::filesystem::path(QUORVEL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
        (entry.path().parent_path().filename() == "numeric" && name.starts_with("extended")))
      continue;
    ++files;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(text.str().find("long double"), std::string::npos);
    EXPECT_EQ(LongLiterals(text.str()), std::vector<std::string>{});
  }
  EXPECT_GT(files, 50);
}

TEST(ExtendedOnlyTest, TellsLongDoubleLiteralsFromOtherNumbers) {
  EXPECT_EQ(LongLiterals("x = 1e14L + .5l; y = 0x1p-3L;"),
            (std::vector<std::string>{"1e14L", ".5l", "0x1p-3L"}));
  EXPECT_EQ(LongLiterals("1LL 2UL 3ul 4 x1L n2l 5'000LL 1e-5 0x7FFF"), std::vector<std::string>{});
  EXPECT_EQ(LongLiterals(R"(a = "\x1b[?2004l"; b = '\''; c = 2.5L;)"),
            std::vector<std::string>{"2.5L"});
}

}  // namespace
}  // namespace quorvel
