#include "keys/terminfo_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/key_event.h"

namespace quorvel {
namespace {

// The key that the capabilities give for `bytes`, or a scan code of -1 when none does.
KeyEvent KeyFor(const std::vector<KeyString>& keys, const std::string& bytes) {
  for (const auto& sequence : keys) {
    if (sequence.bytes == bytes && sequence.key)
      return *sequence.key;
  }
  return KeyEvent{"", -1, -1};
}

TEST(TerminfoKeysTest, MapsTheTerminalsKeyStringsToTheKeysTheyStandFor) {
  // A terminal whose keys send unusual strings, so that nothing here matches by accident.
  const std::map<std::string, std::string> capabilities = {
      {"kf2", "\x1b[X2"},   {"kf10", "\x1b[X10"}, {"kcuu1", "\x1b[XU"},
      {"kcub1", "\x1b[XL"}, {"kdch1", "\x1b[XD"}, {"kbs", "\x08"},
      {"ka1", "\x1bOw"},    {"kent", "\x1bOM"},   {"kb2", "\x1b[E"},
  };
  const auto keys = KeysFromCapabilities([&](const char* name) -> const char* {
    auto it = capabilities.find(name);
    return it == capabilities.end() ? nullptr : it->second.c_str();
  });

  struct Case {
    const char* bytes;
    int asciiCode;
    int scanCode;
  };
  const Case cases[] = {
      {"\x1b[X2", 0, scan::kF2},     {"\x1b[X10", 0, scan::kF10},  {"\x1b[XU", 224, scan::kUp},
      {"\x1b[XL", 224, scan::kLeft}, {"\x1b[XD", 224, scan::kDel}, {"\x08", 8, scan::kBackspace},
      {"\x1bOw", '7', 71},  // the keypad's 7, a digit as with Num Lock on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    const KeyEvent key = KeyFor(keys, c.bytes);
    EXPECT_EQ(key.asciiCode, c.asciiCode);
    EXPECT_EQ(key.scanCode, c.scanCode);
  }
  // A keypad string that is not the application keypad's is left to the decoder's grammar.
  EXPECT_EQ(KeyFor(keys, "\x1b[E").scanCode, -1);
  // Capabilities the terminal lacks add nothing.
  EXPECT_EQ(keys.size(), std::size(cases) + 1);  // kent too
}

}  // namespace
}  // namespace quorvel
