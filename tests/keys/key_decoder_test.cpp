#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

using std::chrono::milliseconds;
using Time = KeyDecoder::TimePoint;

const Time kStart = Time() + std::chrono::hours(1);
const milliseconds kTimeout(50);

// A key that produces character c, with its key's scan code.
KeyEvent Char(char c, int scanCode) {
  return KeyEvent{std::string(1, c), static_cast<unsigned char>(c), scanCode};
}
// A function key, or Alt with a key: no character, character code 0.
KeyEvent Fn(int scanCode) {
  return KeyEvent{std::string(1, '\0'), 0, scanCode};
}
// A grey cursor or editing key of a 101-key keyboard: no character, character code 224.
KeyEvent Grey(int scanCode) {
  return KeyEvent{std::string(1, '\0'), 224, scanCode};
}

const KeyEvent kEsc = Char('\x1b', 1);
const KeyEvent kEnter = Char('\r', 28);
const KeyEvent kBackspace = Char('\b', 14);
const KeyEvent kUp = Grey(72);
const KeyEvent kSeven = Char('7', 8);

// What the kitty keyboard protocol sends for a key: ESC [ parameters u.
std::string Kitty(std::string_view parameters) {
  return "\x1b[" + std::string(parameters) + "u";
}

// Characters beyond ASCII, as UTF-8.
const std::string kEAcute = "\xc3\xa9";
const std::string kEuro = "\xe2\x82\xac";
const std::string kGrinningFace = "\xf0\x9f\x98\x80";

// The 8-bit CSI, then the rest of a control sequence.
std::string Csi8(std::string_view rest) {
  return "\x9b" + std::string(rest);
}

// Alt with the key that types c, as terminals send it: ESC, then c.
std::string Alt(char c) {
  return std::string("\x1b") + c;
}

// Bytes with the unprintable ones spelt out, for failure messages.
std::string Printable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char part[8];
    std::snprintf(part, sizeof part, c >= 32 && c <= 126 ? "%c" : "\\x%02x", c);
    text += part;
  }
  return text;
}

// One keystroke as text, so that a mismatch shows which key came instead.
std::string DescribeKey(const KeyEvent& key) {
  if (key.pasteWait == PasteWait::kStalled)
    return "paste stalled";
  if (key.pasteWait == PasteWait::kOver)
    return "stalled paste over";
  if (key.paste)
    return "paste \"" + Printable(key.paste->text) + "\"" + (key.paste->cut ? " cut" : "");
  return "[" + Printable(key.keyText) + "] " + std::to_string(key.asciiCode) + "/" +
         std::to_string(key.scanCode);
}

std::vector<std::string> Describe(const std::vector<KeyEvent>& keys) {
  std::vector<std::string> texts;
  for (const KeyEvent& key : keys)
    texts.push_back(DescribeKey(key));
  return texts;
}

// Feeds `bytes` at once, or one byte per millisecond, then lets the timeout settle what is left.
std::vector<KeyEvent> Decode(KeyDecoder& decoder, std::string_view bytes, bool byteByByte) {
  std::vector<KeyEvent> out;
  Time now = kStart;
  if (byteByByte) {
    for (char byte : bytes) {
      decoder.Feed(std::string_view(&byte, 1), now, out);
      now += milliseconds(1);
    }
  } else {
    decoder.Feed(bytes, now, out);
  }
  if (std::optional<Time> deadline = decoder.Deadline())
    decoder.Tick(*deadline, out);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  return out;
}

struct Row {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

const std::vector<Row> kRows = {
    // The keys the program acts on.
    {"F2 as SS3, rxvt and Linux console", "\x1bOQ\x1b[12~\x1b[[B", {Fn(60), Fn(60), Fn(60)}},
    {"F3 as SS3, rxvt and Linux console", "\x1bOR\x1b[13~\x1b[[C", {Fn(61), Fn(61), Fn(61)}},
    {"F5, F6, F7 and F10",
     "\x1b[15~\x1b[[E\x1b[17~\x1b[18~\x1b[21~",
     {Fn(63), Fn(63), Fn(64), Fn(65), Fn(68)}},
    {"arrows as CSI", "\x1b[A\x1b[D\x1b[C\x1b[B", {kUp, Grey(75), Grey(77), Grey(80)}},
    {"arrows as SS3", "\x1bOA\x1bOD\x1bOC\x1bOB", {kUp, Grey(75), Grey(77), Grey(80)}},
    {"Del", "\x1b[3~", {Grey(83)}},
    {"Enter and keypad Enter", "\r\x1bOM", {kEnter, kEnter}},
    {"Backspace as DEL and as ^H", "\x7f\b", {kBackspace, kBackspace}},
    {"Tab", "\t", {Char('\t', 15)}},
    {"a lone ESC at the timeout", "\x1b", {kEsc}},
    {"characters carry their keys' make codes",
     "!A a5~",
     {Char('!', 2), Char('A', 30), Char(' ', 57), Char('a', 30), Char('5', 6), Char('~', 41)}},
    {"keypad digits and point carry the keypad's codes",
     "\x1bOx\x1bOp\x1bOu\x1bOw\x1bOn",
     {Char('8', 72), Char('0', 82), Char('5', 76), Char('7', 71), Char('.', 83)}},
    {"keypad operators", "\x1bOk\x1bOm\x1bOj", {Char('+', 78), Char('-', 74), Char('*', 55)}},

    // Keys without a character that no caller acts on: never one of the keys above.
    {"Home, End, PgUp, PgDn and Ins",
     "\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[H\x1bOF\x1b[7~",
     {Grey(71), Grey(79), Grey(73), Grey(81), Grey(82), Grey(71), Grey(79), Grey(71)}},
    {"F1, F4, F8, F9, F11 and F12",
     "\x1bOP\x1b[14~\x1b[19~\x1b[20~\x1b[23~\x1b[24~\x1b[[A",
     {Fn(59), Fn(62), Fn(66), Fn(67), Fn(133), Fn(134), Fn(59)}},
    {"Shift with function keys",
     "\x1b[1;2Q\x1bO2Q\x1b[15;2~\x1b[25~\x1b[24$",
     {Fn(85), Fn(85), Fn(88), Fn(86), Fn(136)}},
    {"Ctrl and Alt with function keys",
     "\x1b[21;5~\x1b[18;3~\x1b[12^\x1b[1;5R",
     {Fn(103), Fn(110), Fn(95), Fn(96)}},
    {"Ctrl with arrows", "\x1b[1;5D\x1bOc\x1b[1;5A", {Grey(115), Grey(116), Grey(141)}},
    {"Alt and Meta with arrows",
     "\x1b[1;3B\x1b\x1b[A\x1b\x1bOD\x1b[1;9D",
     {Fn(160), Fn(152), Fn(155), Fn(155)}},
    {"Shift with arrows and Del has no code of its own", "\x1b[1;2A\x1b[a\x1b[3;2~\x1b[3$", {}},
    {"Shift+Tab and keypad 5 with Num Lock off", "\x1b[Z\x1b[E\x1b[G", {Fn(15), Fn(76), Fn(76)}},
    {"Ctrl with letters", "\x01\x03\x1a", {Char('\x01', 30), Char('\x03', 46), Char('\x1a', 44)}},
    {"LF is not Enter", "\n", {Char('\n', 36)}},
    {"Ctrl+Space", std::string(1, '\0'), {Fn(3)}},
    {"Alt with digits", Alt('5') + Alt('0'), {Fn(124), Fn(129)}},
    {"Alt with letters and space", Alt('a') + Alt('A') + Alt(' '), {Fn(30), Fn(30), Fn(57)}},
    {"Alt with Enter and Backspace has no code of its own", "\x1b\r\x1b\x7f", {}},
    {"ESC ESC, Esc pressed twice or Alt+Esc, is one Esc", "\x1b\x1b", {kEsc}},
    {"ESC ESC before a key is one Esc",
     "\x1b\x1b"
     "7",
     {kEsc, kSeven}},
    {"Esc pressed three times in a run is one Esc", "\x1b\x1b\x1b", {kEsc}},
    {"Esc, a key and Esc are two Escs",
     "\x1b\x1b"
     "7\x1b\x1b",
     {kEsc, kSeven, kEsc}},

    // Terminal replies and keys outside the program's keyboard: consumed whole.
    {"an unknown CSI sequence leaves only the key after it", "\x1b[99;99z7", {kSeven}},
    {"an unknown Linux console key", "\x1b[[Z7", {kSeven}},
    {"an unknown SS3 key", "\x1bOz7", {kSeven}},
    {"focus reports", "\x1b[I\x1b[O7", {kSeven}},
    {"X10 mouse report", "\x1b[M AA7", {kSeven}},
    {"SGR mouse reports", "\x1b[<0;12;5M\x1b[<0;12;5m7", {kSeven}},
    {"device attributes reply", "\x1b[?64;1;22c7", {kSeven}},
    {"kitty keyboard flags reply", "\x1b[?0u\x1b[?1u\x1b[?62;22c7", {kSeven}},
    {"Esc right before a reply", "\x1b\x1b[?62;22c7", {kEsc, kSeven}},
    {"cell size reply", "\x1b[6;20;9t7", {kSeven}},
    {"Esc right before a cell size reply", "\x1b\x1b[6;20;9t7", {kEsc, kSeven}},

    // The kitty keyboard protocol's reports, ESC [ code ; modifiers u.
    {"kitty Esc, plain and with an explicit no-modifier",
     Kitty("27") + "7" + Kitty("27;1"),
     {kEsc, kSeven, kEsc}},
    {"kitty Esc pressed twice is one Esc", Kitty("27") + Kitty("27"), {kEsc}},
    {"kitty Alt+Esc is Esc, as on the PC",
     Kitty("27;3") + "7" + Kitty("27;3:2"),
     {kEsc, kSeven, kEsc}},
    {"kitty Ctrl+H, Ctrl+M, Ctrl+[ and Ctrl+I are keys of their own",
     Kitty("104;5") + Kitty("109;5") + Kitty("91;5") + Kitty("105;5"),
     {Char('\b', 35), Char('\r', 50), Char('\x1b', 26), Char('\t', 23)}},
    {"kitty Ctrl+C and Ctrl+backslash",
     Kitty("99;5") + Kitty("92;5"),
     {Char('\x03', 46), Char('\x1c', 43)}},
    {"kitty Ctrl+H repeated, with alternate keys, with Caps Lock",
     Kitty("104;5:2") + Kitty("104:72;5") + Kitty("104;69"),
     {Char('\b', 35), Char('\b', 35), Char('\b', 35)}},
    {"kitty keypad with Num Lock off",
     Kitty("57419") + Kitty("57420") + Kitty("57417") + Kitty("57418") + Kitty("57426") +
         "\x1b[57427~" + Kitty("57423"),
     {Fn(72), Fn(80), Fn(75), Fn(77), Fn(83), Fn(76), Fn(71)}},
    {"kitty keypad with Num Lock on types with the keypad's codes",
     Kitty("57407;129") + Kitty("57409;129") + Kitty("57399") + Kitty("57412"),
     {Char('8', 72), Char('.', 83), Char('0', 82), Char('-', 74)}},
    {"kitty keypad Enter is Enter", Kitty("57414") + Kitty("57414;129"), {kEnter, kEnter}},
    {"kitty Enter, Tab, Backspace and Shift+Tab",
     Kitty("13") + Kitty("9") + Kitty("127") + Kitty("9;2"),
     {kEnter, Char('\t', 15), kBackspace, Fn(15)}},
    {"kitty legacy forms with a lone 1", "\x1b[1A\x1b[1P\x1b[13~", {kUp, Fn(59), Fn(61)}},
    {"kitty Alt, Super and unnamed combinations are dropped",
     Kitty("97;3") + Kitty("27;7") + Kitty("97;6") + Kitty("104;9") + Kitty("13;2") +
         Kitty("127;5") + Kitty("57419;5") + Kitty("57441") + Kitty("32;5") + "7",
     {kSeven}},
    {"kitty releases and broken reports are dropped",
     Kitty("104;5:3") + Kitty(";5") + Kitty("104;0") + Kitty("") + "7",
     {kSeven}},
    {"kitty keys after an ESC prefix are dropped", "\x1b" + Kitty("27") + "7", {kSeven}},

    // Bracketed paste: one event whatever it holds, never keys.
    {"a paste is one event", "\x1b[200~-.5\x1b[201~7", {PasteEvent("-.5"), kSeven}},
    {"a paste keeps escape sequences, line ends and half end markers",
     "\x1b[200~1\x1b[A\r\x1b[20\x1b[201\x1b\x1b[201~",
     {PasteEvent("1\x1b[A\r\x1b[20\x1b[201\x1b")}},
    {"an empty paste", "\x1b[200~\x1b[201~", {PasteEvent("")}},
    {"a paste right after a lone ESC", "\x1b\x1b[200~5\x1b[201~", {PasteEvent("5")}},
    {"an overlong paste is cut",
     "\x1b[200~" + std::string(KeyDecoder::kLongestPaste + 5, '9') + "\x1b[201~7",
     {PasteEvent(std::string(KeyDecoder::kLongestPaste, '9'), true), kSeven}},
    {"a paste whose end has not come stalls",
     "\x1b[200~12\r",
     {PasteWaitEvent(PasteWait::kStalled)}},
    {"OSC reply ended by BEL", std::string("\x1b]11;rgb:0000/0000/0000\x07") + "7", {kSeven}},
    {"OSC reply ended by ST", "\x1b]0;title\x1b\\7", {kSeven}},
    {"DCS reply", "\x1bP1$r0m\x1b\\7", {kSeven}},
    {"a string broken off by ESC", "\x1b]0;x\x1b[A", {kUp}},
    {"a sequence broken off by ESC", "\x1b[1;5\x1b[A", {kUp}},
    {"a sequence broken off by CR", "\x1b[1\r", {kEnter}},
    {"an overlong sequence", "\x1b[" + std::string(300, '1') + "m7", {kSeven}},
    {"an overlong sequence broken off by ESC", "\x1b[" + std::string(300, '1') + "\x1b[A", {kUp}},
    {"UTF-8 characters go whole",
     kEAcute + "5" + kEuro + "7" + kGrinningFace,
     {Char('5', 6), kSeven}},
    {"a stray UTF-8 byte", std::string("\x80") + "7\xff", {kSeven}},
    {"a UTF-8 character cut short keeps the byte that cut it",
     std::string("\xe2\x82") + "7",
     {kSeven}},
    {"Alt with a UTF-8 character", "\x1b" + kEAcute, {}},

    // Unfinished at the timeout: no key at all, never Esc.
    {"ESC [ at the timeout", "\x1b[", {}},
    {"ESC O at the timeout", "\x1bO", {}},
    {"an unfinished sequence at the timeout", "\x1b[1;5", {}},
    {"an unfinished string at the timeout", "\x1b]0;tit", {}},
    {"an unfinished UTF-8 character at the timeout", "\xe2\x82", {}},
    {"an 8-bit CSI at the timeout", "\x9b", {}},

    // Malformed and 8-bit control sequences, by the byte classes of ECMA-48: consumed whole.
    {"a parameter byte after an intermediate one", "\x1b[-5u\x1b[1 ;2~\x1b[ 1 q7", {kSeven}},
    {"the 8-bit CSI introduces the keys' sequences",
     Csi8("A") + Csi8("3~") + Csi8("21~"),
     {kUp, Grey(83), Fn(68)}},
    {"unknown and malformed 8-bit CSI", Csi8("99;99z") + Csi8("-5u") + Csi8("?1u") + "7", {kSeven}},
    {"lone C1 bytes", std::string("\x85\x9c\x90\x9f\x8f") + "7", {kSeven}},
    {"a C1 byte inside UTF-8 text belongs to its character",
     std::string("\xc3\x9b") + "A",
     {Char('A', 30)}},
};

TEST(KeyDecoderTest, DecodesEachRowAlikeAtOnceAndByteByByte) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (bool byteByByte : {false, true}) {
      SCOPED_TRACE(byteByByte ? "byte by byte" : "at once");
      KeyDecoder decoder;
      EXPECT_EQ(Describe(Decode(decoder, row.bytes, byteByByte)), Describe(row.keys));
    }
  }
}

TEST(KeyDecoderTest, LoneEscBecomesEscExactlyWhenTheTimeoutFires) {
  for (milliseconds timeout : {kTimeout, milliseconds(300)}) {
    SCOPED_TRACE(timeout.count());
    KeyDecoder decoder({}, timeout);
    std::vector<KeyEvent> out;
    decoder.Feed("\x1b", kStart, out);
    EXPECT_EQ(decoder.Deadline(), kStart + timeout);
    decoder.Tick(kStart + timeout - milliseconds(1), out);
    EXPECT_TRUE(out.empty());
    decoder.Tick(kStart + timeout, out);
    EXPECT_EQ(Describe(out), Describe({kEsc}));
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
  }
}

// With ESCDELAY=0 no pause is short enough to hold a sequence together: an ESC that ends one read
// is Esc even when the next read, at the same instant, carries the rest of a sequence. (Found by
// the key decoder fuzz target, whose split check must leave this case out.)
TEST(KeyDecoderTest, WithNoTimeoutAnEscEndingAReadIsEscAtOnce) {
  KeyDecoder decoder({}, milliseconds(0));
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b]0;title\x07", kStart, out);
  EXPECT_TRUE(out.empty()) << "a whole read is still one unit";
  decoder.Feed("\x1b", kStart, out);
  decoder.Feed("]x", kStart, out);
  EXPECT_EQ(Describe(out), Describe({kEsc, Char(']', 27), Char('x', 45)}));
}

// However long a sequence runs on, the decoder keeps only its beginning.
TEST(KeyDecoderTest, HoldsABoundedNumberOfBytes) {
  const std::pair<std::string, std::string> sequences[] = {
      {"\x1b[", "A"}, {"\x1bO", "P"}, {"\x1b\x1b[", "A"}, {"\x1b]", "\x07"}};
  for (const auto& [opening, closing] : sequences) {
    SCOPED_TRACE(Printable(opening));
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed(opening, kStart, out);
    for (int i = 0; i < 1000; ++i) {
      decoder.Feed(i % 2 == 0 ? "1" : ";", kStart, out);
      ASSERT_LE(decoder.PendingBytes(), 65u);
    }
    decoder.Feed(closing + "7", kStart, out);
    EXPECT_EQ(Describe(out), Describe({kSeven}));
  }
}

TEST(KeyDecoderTest, EscFollowedByBracketAIsUpOnlyWithinTheTimeout) {
  struct Case {
    milliseconds after;
    std::vector<KeyEvent> keys;
  };
  const Case cases[] = {
      {milliseconds(49), {kUp}},
      {milliseconds(50), {kEsc, Char('[', 26), Char('A', 30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.count());
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed("\x1b", kStart, out);
    decoder.Feed("[A", kStart + c.after, out);
    EXPECT_EQ(Describe(out), Describe(c.keys));
  }
}

// A second press of Esc within the timeout adds no Esc, whether the terminal sends ESC for each
// press or reports each press apart; a press after the timeout is an Esc of its own.
TEST(KeyDecoderTest, EscPressedAgainWithinTheTimeoutIsOneEsc) {
  struct Case {
    std::string press;
    milliseconds after;
    std::vector<KeyEvent> keys;
  };
  const Case cases[] = {
      {"\x1b", milliseconds(49), {kEsc}},
      {"\x1b", milliseconds(50), {kEsc, kEsc}},
      {Kitty("27"), milliseconds(49), {kEsc}},
      {Kitty("27"), milliseconds(50), {kEsc, kEsc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.press) + " then " + std::to_string(c.after.count()) + " ms later");
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed(c.press, kStart, out);
    decoder.Feed(c.press, kStart + c.after, out);
    // A third press right after the second is part of the same run.
    decoder.Feed(c.press, kStart + c.after + milliseconds(10), out);
    decoder.Tick(kStart + c.after + milliseconds(10) + kTimeout, out);
    EXPECT_EQ(Describe(out), Describe(c.keys));
  }
}

// The kitty protocol's Esc that gives up a stalled paste is that press of Esc: pressed twice, it
// gives the paste up and does nothing else, as a lone ESC pressed twice does.
TEST(KeyDecoderTest, EscPressedTwiceOnAStalledPasteOnlyGivesItUp) {
  for (const std::string& press : {Kitty("27"), std::string("\x1b")}) {
    SCOPED_TRACE(Printable(press));
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed("\x1b[200~1", kStart, out);
    decoder.Tick(kStart + KeyDecoder::kPasteStall, out);
    const Time pressed = kStart + std::chrono::hours(1);
    decoder.Feed(press, pressed, out);
    decoder.Feed(press, pressed + milliseconds(20), out);
    decoder.Tick(pressed + milliseconds(20) + kTimeout, out);
    decoder.Tick(pressed + milliseconds(20) + KeyDecoder::kPasteStall, out);
    decoder.Feed("7", pressed + std::chrono::hours(1), out);
    EXPECT_EQ(Describe(out), Describe({PasteWaitEvent(PasteWait::kStalled),
                                       PasteWaitEvent(PasteWait::kOver), kSeven}));
  }
}

TEST(KeyDecoderTest, SequenceTricklingInOverSeveralReadsDecodesWhole) {
  // Each piece comes within the timeout of the one before, though the whole takes longer.
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b", kStart, out);
  decoder.Feed("[1", kStart + milliseconds(40), out);
  decoder.Feed("5", kStart + milliseconds(80), out);
  decoder.Feed("~7", kStart + milliseconds(120), out);
  decoder.Feed("\x1b]0;ti", kStart + milliseconds(130), out);
  decoder.Feed("tle\x07", kStart + milliseconds(170), out);
  decoder.Feed("7", kStart + milliseconds(170), out);
  EXPECT_EQ(Describe(out), Describe({Fn(63), kSeven, kSeven}));
}

TEST(KeyDecoderTest, TerminfoStringsTakePrecedence) {
  KeyDecoder decoder({
      {"\x1b[M", Fn(59)},   // F1 of a console that sends what xterm uses for mouse reports
      {"\x1bR", Fn(61)},    // F3 of a terminal whose strings fit no grammar
      {"\x1b!F", Fn(68)},   // F10 of a terminal whose string begins like Alt with a key
      {"\x1b[[A", Fn(60)},  // a string of the built-in table given another meaning
      {"\x7f", Grey(83)},   // a terminal whose Delete key sends DEL
      {"", Fn(68)},         // unusable: empty,
      {"7", Fn(68)},        // a typed character,
      {"\x1b", Fn(68)},     // or Esc itself
      {"\x1bR", Fn(65)},    // a second meaning for a string: the first one stands
  });
  EXPECT_EQ(Describe(Decode(decoder, "\x1b[M7\x1bR\x1b[[A\x7f\b", true)),
            Describe({Fn(59), kSeven, Fn(61), Fn(60), Grey(83), kBackspace}));
  EXPECT_EQ(Describe(Decode(decoder, "\x1b!F\x1b!", true)), Describe({Fn(68), Fn(120)}));
  EXPECT_EQ(Describe(Decode(decoder, "\x1b", true)), Describe({kEsc}));
}

TEST(KeyDecoderTest, RepliesAreReportedApartFromTheKeys) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("5\x1b[?1u", kStart, out);
  decoder.Feed("\x1b[?6", kStart + milliseconds(1), out);
  decoder.Feed("2;22c", kStart + milliseconds(2), out);
  EXPECT_EQ(Describe(out), Describe({Char('5', 6)}));
  using Reply = TerminalReply;
  EXPECT_EQ(decoder.TakeReplies(), (std::vector{Reply::kKeyboardFlags, Reply::kDeviceAttributes}));
  EXPECT_TRUE(decoder.TakeReplies().empty());
  // Behind an Esc key press it is still a reply; without the private marker it is none.
  decoder.Feed("\x1b\x1b[?1u\x1b[1u\x1b[62c", kStart + milliseconds(3), out);
  EXPECT_EQ(decoder.TakeReplies(), (std::vector{Reply::kKeyboardFlags}));
}

// The cell's size comes with its answer, however the bytes are split; the last answer counts.
TEST(KeyDecoderTest, TheCellSizeIsTakenFromItsAnswer) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  EXPECT_EQ(decoder.TakeCellPixels(), std::nullopt);
  decoder.Feed("\x1b[6;2", kStart, out);
  decoder.Feed("0;9t\x1b[6;22;11t5", kStart + milliseconds(1), out);
  EXPECT_EQ(Describe(out), Describe({Char('5', 6)}));
  EXPECT_EQ(decoder.TakeReplies(),
            (std::vector{TerminalReply::kCellSize, TerminalReply::kCellSize}));
  EXPECT_EQ(decoder.TakeCellPixels(), (CellPixels{11, 22}));
  EXPECT_EQ(decoder.TakeCellPixels(), std::nullopt);
}

const KeyEvent kStalled = PasteWaitEvent(PasteWait::kStalled);
const KeyEvent kOver = PasteWaitEvent(PasteWait::kOver);

TEST(KeyDecoderTest, APasteStallsAfterASecondAndStillEndsAtItsEndMarker) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b[200~12", kStart, out);
  decoder.Feed("3", kStart + milliseconds(900), out);
  EXPECT_EQ(decoder.Deadline(), kStart + milliseconds(900) + KeyDecoder::kPasteStall);
  decoder.Tick(kStart + milliseconds(1899), out);
  EXPECT_TRUE(out.empty());
  decoder.Tick(kStart + milliseconds(1900), out);
  EXPECT_EQ(Describe(out), Describe({kStalled}));
  // Then it waits for the rest with no deadline, however long that takes, and tells once.
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  out.clear();
  decoder.Feed("\r4", kStart + std::chrono::hours(2), out);
  decoder.Tick(kStart + std::chrono::hours(3), out);
  decoder.Feed("5\x1b[201~7", kStart + std::chrono::hours(4), out);
  EXPECT_EQ(Describe(out), Describe({PasteEvent("123\r45"), kSeven}));
}

// Each piece a day after the one before, far past every timeout.
std::vector<KeyEvent> FeedDaysApart(KeyDecoder& decoder, const std::vector<std::string>& pieces) {
  std::vector<KeyEvent> out;
  Time now = kStart;
  for (const std::string& piece : pieces) {
    if (std::optional<Time> deadline = decoder.Deadline(); deadline && *deadline <= now)
      decoder.Tick(*deadline, out);
    decoder.Feed(piece, now, out);
    now += std::chrono::hours(24);
  }
  return out;
}

TEST(KeyDecoderTest, MarkersCutAnywhereAreHeldUntilTheyAreWholeOrCannotBe) {
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  // The start marker, after a lone ESC or not, cut after each of its bytes but the ESC; the end
  // marker cut after each of its bytes.
  for (const std::string before : {"", "\x1b"}) {
    for (std::size_t cut = 2; cut < start.size(); ++cut) {
      SCOPED_TRACE(Printable(before) + " start cut at " + std::to_string(cut));
      KeyDecoder decoder;
      EXPECT_EQ(Describe(FeedDaysApart(
                    decoder, {before + start.substr(0, cut), start.substr(cut) + "5" + end + "7"})),
                Describe({PasteEvent("5"), kSeven}));
    }
  }
  for (std::size_t cut = 1; cut < end.size(); ++cut) {
    SCOPED_TRACE("end cut at " + std::to_string(cut));
    KeyDecoder decoder;
    EXPECT_EQ(
        Describe(FeedDaysApart(decoder, {start + "5" + end.substr(0, cut), end.substr(cut) + "7"})),
        Describe({kStalled, PasteEvent("5"), kSeven}));
  }
  // What turns out not to be a marker is what the grammar makes of it.
  KeyDecoder decoder;
  EXPECT_EQ(Describe(FeedDaysApart(decoder, {"\x1b[2", "1~7", "\x1b[20", "\r"})),
            Describe({Fn(68), kSeven, kEnter}));
}

TEST(KeyDecoderTest, EscAfterAPasteStalledGivesItUpAndNothingElse) {
  struct Case {
    const char* name;
    std::string before;               // the paste up to the stall, its start marker first
    std::vector<std::string> pieces;  // after the stall, each a day after the one before
    std::vector<KeyEvent> keys;       // after the news of the stall
  };
  const std::string paste = "\x1b[200~1";
  const Case cases[] = {
      {"a lone ESC, at its timeout", paste, {"\x1b", "7"}, {kOver, kSeven}},
      {"the kitty protocol's Esc, at once", paste, {"\x1b[27u7"}, {kOver, kSeven}},
      {"the kitty protocol's Esc with Num Lock on", paste, {"\x1b[27;129u7"}, {kOver, kSeven}},
      {"the kitty protocol's Esc with both locks", paste, {"\x1b[27;193u7"}, {kOver, kSeven}},
      {"the kitty protocol's Alt+Esc, Esc as on a PC", paste, {"\x1b[27;3u7"}, {kOver, kSeven}},
      {"the kitty protocol's Ctrl+Esc is pasted text",
       paste,
       {"\x1b[27;5u", "\x1b[201~7"},
       {PasteEvent("1\x1b[27;5u"), kSeven}},
      {"what only began like the rest of an end marker",
       paste,
       {"\x1b", "[2", "5"},
       {kOver, Char('[', 26), Char('2', 3), Char('5', 6)}},
      {"an ESC that came before the stall is held on",
       paste + "\x1b",
       {"[201~7"},
       {PasteEvent("1"), kSeven}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<std::string> pieces = {c.before};
    pieces.insert(pieces.end(), c.pieces.begin(), c.pieces.end());
    std::vector<KeyEvent> keys = {kStalled};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(Describe(FeedDaysApart(decoder, pieces)), Describe(keys));
  }
  // Had the ESC begun the end marker, cut after it by a second stall, the rest that comes within
  // a second after it is no key either.
  {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed(paste, kStart, out);
    decoder.Tick(kStart + KeyDecoder::kPasteStall, out);
    decoder.Feed("\x1b", kStart + std::chrono::hours(1), out);
    decoder.Tick(kStart + std::chrono::hours(1) + kTimeout, out);
    decoder.Feed("[20", kStart + std::chrono::hours(1) + milliseconds(200), out);
    decoder.Feed("1~7", kStart + std::chrono::hours(1) + milliseconds(900), out);
    EXPECT_EQ(Describe(out), Describe({kStalled, kOver, kSeven}));
  }
  // Before the stall, what an Esc sends is text of the paste like any other.
  const std::string text = "1\x1b[27u2\x1b";
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b[200~" + text, kStart, out);
  decoder.Feed("3\x1b[201~", kStart + milliseconds(500), out);
  EXPECT_EQ(Describe(out), Describe({PasteEvent(text + "3")}));
}

TEST(KeyDecoderTest, ResetWhileAStartMarkerArrivesDropsThePasteItOpens) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b[20", kStart, out);
  decoder.Reset();
  decoder.Feed("0~12\r\x1b[201~7", kStart + milliseconds(1), out);
  EXPECT_EQ(Describe(out), Describe({kSeven}));
  // Had it been a key's sequence, that key began in the type-ahead too.
  decoder.Feed("\x1b[2", kStart + milliseconds(2), out);
  decoder.Reset();
  decoder.Feed("1~7", kStart + milliseconds(3), out);
  EXPECT_EQ(Describe(out), Describe({kSeven, kSeven}));
}

TEST(KeyDecoderTest, ADroppedPasteThatStalledTellsWhenItIsOver) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b[200~1", kStart, out);
  decoder.Tick(kStart + KeyDecoder::kPasteStall, out);
  // An ESC that came in the type-ahead gives nothing up.
  decoder.Feed("\x1b", kStart + std::chrono::hours(1), out);
  decoder.Reset();
  decoder.Tick(kStart + std::chrono::hours(2), out);
  decoder.Feed("[201~7", kStart + std::chrono::hours(3), out);
  EXPECT_EQ(Describe(out), Describe({kStalled, kOver, kSeven}));
}

TEST(KeyDecoderTest, ResetDuringAPasteDropsItAndSwallowsItsRest) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed("\x1b[200~12", kStart, out);
  decoder.Reset();
  decoder.Feed("\r34\x1b[201~7", kStart + milliseconds(1), out);
  EXPECT_EQ(Describe(out), Describe({kSeven}));
}

TEST(KeyDecoderTest, ResetForgetsPendingBytes) {
  const char* const beginnings[] = {"\x1b", "\x1b[1;", "\x1b]0;title", "\xe2\x82"};
  for (const char* beginning : beginnings) {
    SCOPED_TRACE(Printable(beginning));
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.Feed(beginning, kStart, out);
    decoder.Reset();
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    decoder.Feed("A7", kStart + milliseconds(1), out);
    EXPECT_EQ(Describe(out), Describe({Char('A', 30), kSeven}));
  }
}

// Random bytes in random pieces, each piece within the timeout of the one before.
struct Trickle {
  std::string bytes;
  std::vector<std::size_t> cuts;   // where each piece ends
  std::vector<milliseconds> gaps;  // the wait before each piece
};

Trickle RandomTrickle(std::mt19937& random, std::string_view alphabet, milliseconds longestGap) {
  Trickle trickle;
  const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 40)(random);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (std::size_t i = 0; i < length; ++i)
    trickle.bytes += alphabet[pick(random)];
  std::uniform_int_distribution<std::size_t> pieceLength(1, 6);
  std::uniform_int_distribution<int> gap(0, static_cast<int>(longestGap.count()));
  for (std::size_t end = 0; end < length;) {
    end = std::min(length, end + pieceLength(random));
    trickle.cuts.push_back(end);
    trickle.gaps.push_back(milliseconds(gap(random)));
  }
  return trickle;
}

TEST(KeyDecoderTest, RandomBytesDecodeAlikeAtOnceAndInPieces) {
  // Everything that matters to the grammar, the keys the program acts on included.
  const std::string alphabet = std::string("\x1b[O];~$^@<?M\x07\\\r\n\x7f\b\x01 \xc3\xa9\xe2\x80") +
                               "0123ABCDPQRSpnxz" + std::string(1, '\0');
  std::mt19937 random(20240611);
  for (int round = 0; round < 1000; ++round) {
    Trickle trickle = RandomTrickle(random, alphabet, kTimeout - milliseconds(1));
    KeyDecoder whole;
    const std::vector<KeyEvent> atOnce = Decode(whole, trickle.bytes, false);
    KeyDecoder pieces;
    std::vector<KeyEvent> inPieces;
    Time now = kStart;
    for (std::size_t i = 0, begin = 0; i < trickle.cuts.size(); begin = trickle.cuts[i++]) {
      now += trickle.gaps[i];
      pieces.Feed(std::string_view(trickle.bytes).substr(begin, trickle.cuts[i] - begin), now,
                  inPieces);
    }
    if (std::optional<Time> deadline = pieces.Deadline())
      pieces.Tick(*deadline, inPieces);
    ASSERT_EQ(Describe(inPieces), Describe(atOnce)) << Printable(trickle.bytes);
  }
}

TEST(KeyDecoderTest, RandomBytesNeverYieldEscOrActionKeysTheyDoNotSpell) {
  // No string of these bytes spells a key the program acts on, apart from Esc and characters:
  // no CR, ^H, DEL, '~', A to E, M, Q, R, nor keypad letters.
  const std::string alphabet =
      std::string("\x1b\x1b\x1b[[O];$^@<?\x07\\\n\t\x01 \xc3\xa9\xe2\x80\xff") + "0125FHIPSZag";
  const std::set<int> actionScans = {1, 14, 28, 60, 61, 63, 64, 65, 68, 72, 75, 77, 80, 83};
  std::mt19937 random(7);
  for (int round = 0; round < 1000; ++round) {
    // Gaps up to twice the timeout, so that some pieces arrive after it has fired.
    Trickle trickle = RandomTrickle(random, alphabet, 2 * kTimeout);
    KeyDecoder decoder;
    Time now = kStart;
    Time lastByte = kStart;
    char lastByteValue = 0;
    std::vector<KeyEvent> keys;
    std::string characters;
    // Whether the bytes fed so far hold Esc pressed twice within the timeout: ESC ESC, then a
    // byte that does not make them Alt with a sequence's key.
    auto escTwice = [&](std::string_view fed) {
      for (std::size_t at = fed.find("\x1b\x1b"); at != std::string_view::npos;
           at = fed.find("\x1b\x1b", at + 1)) {
        if (at + 2 < fed.size() && fed[at + 2] != '[' && fed[at + 2] != 'O')
          return true;
      }
      return false;
    };
    // Checks the keys one call delivered; `timedOut` says whether the call came after the timeout,
    // `fed` is what has been fed so far.
    auto check = [&](const std::vector<KeyEvent>& out, bool timedOut, std::string_view fed) {
      bool afterEsc = false;
      for (const KeyEvent& key : out) {
        SCOPED_TRACE(DescribeKey(key));
        ASSERT_EQ(key.keyText.size(), 1u);
        if (key.asciiCode >= 32 && key.asciiCode <= 126) {
          ASSERT_EQ(key.keyText[0], static_cast<char>(key.asciiCode));
          characters += key.keyText;
          continue;
        }
        const bool esc = key.scanCode == 1;
        // Escs in one run are one; after a pause the Esc that waited for it may come first.
        ASSERT_FALSE(esc && afterEsc && !timedOut);
        afterEsc = esc;
        if (esc) {
          ASSERT_TRUE((timedOut && lastByteValue == '\x1b') || escTwice(fed));
          continue;
        }
        ASSERT_EQ(actionScans.count(key.scanCode), 0u);
        ASSERT_TRUE(key.asciiCode == 0 || key.asciiCode == 224 || key.asciiCode < 32);
        if (key.asciiCode == 0 || key.asciiCode == 224)
          ASSERT_EQ(key.keyText[0], '\0');
        else
          ASSERT_EQ(key.keyText[0], static_cast<char>(key.asciiCode));
      }
    };
    for (std::size_t i = 0, begin = 0; i < trickle.cuts.size(); begin = trickle.cuts[i++]) {
      SCOPED_TRACE(Printable(trickle.bytes));
      now += trickle.gaps[i];
      std::vector<KeyEvent> out;
      const bool timedOut = now >= lastByte + kTimeout;
      const std::string_view piece =
          std::string_view(trickle.bytes).substr(begin, trickle.cuts[i] - begin);
      decoder.Feed(piece, now, out);
      check(out, timedOut, std::string_view(trickle.bytes).substr(0, trickle.cuts[i]));
      lastByte = now;
      lastByteValue = piece.back();
    }
    std::vector<KeyEvent> out;
    decoder.Tick(now + kTimeout, out);
    check(out, true, trickle.bytes);
    // Characters are only ever the bytes that typed them, in order.
    std::size_t next = 0;
    for (char c : characters) {
      next = trickle.bytes.find(c, next);
      ASSERT_NE(next, std::string::npos) << Printable(trickle.bytes) << " gave " << characters;
      ++next;
    }
    // Once the timeout has settled the junk, the next keys decode cleanly.
    out.clear();
    decoder.Feed("\x1b[A7", now + 2 * kTimeout, out);
    EXPECT_EQ(Describe(out), Describe({kUp, kSeven}));
  }
}

}  // namespace
}  // namespace quorvel
