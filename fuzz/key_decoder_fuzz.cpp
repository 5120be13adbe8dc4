// Feeds the key decoder byte chunks as a terminal delivers them, each after a pause, and checks
// that it produces only PC keystrokes, takes for Esc only an ESC that was still alone when its
// timeout ran out, decodes a burst of bytes alike however the burst is split, and holds no more
// than a bounded number of bytes whatever arrives.
//
// Input: one byte choosing the Esc timeout and whether terminfo key strings are known, then
// chunks: a pause in milliseconds (one byte), a length (one byte; 255 stands for the terminal
// discarding type-ahead) and that many bytes.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/key_table.h"
#include "fuzz_support.h"

namespace quorvel::fuzz {
namespace {

using std::chrono::milliseconds;
using Time = KeyDecoder::TimePoint;

constexpr std::uint8_t kEscByte = 0x1b;
constexpr std::uint8_t kResetMark = 255;
// The longest unit the decoder's grammar keeps whole before it skips the rest.
constexpr std::size_t kGrammarHold = 64;
constexpr std::array<int, 6> kTimeoutsMs = {50, 1, 10, 100, 0, 25};

struct Chunk {
  Time at;
  bool reset = false;  // the terminal discards type-ahead here instead of reading bytes
  std::string bytes;
};

struct Schedule {
  milliseconds timeout{50};
  bool terminfo = false;
  std::vector<Chunk> chunks;
  Time end;  // when the last settling happens, a timeout after the last chunk
};

const Time kStart = Time() + std::chrono::hours(1);

Schedule ReadSchedule(ByteReader& input) {
  Schedule schedule;
  const std::uint8_t setup = input.Byte();
  schedule.timeout = milliseconds(kTimeoutsMs[setup % kTimeoutsMs.size()]);
  schedule.terminfo = (setup & 0x80) != 0;
  Time now = kStart;
  while (!input.AtEnd()) {
    Chunk chunk;
    now += milliseconds(input.Byte());
    chunk.at = now;
    const std::uint8_t length = input.Byte();
    chunk.reset = length == kResetMark;
    if (!chunk.reset)
      chunk.bytes = input.Bytes(length);
    schedule.chunks.push_back(std::move(chunk));
  }
  schedule.end = now + schedule.timeout;
  return schedule;
}

// Key strings as terminfo gives them for an xterm-like terminal, with a few odd ones: a single
// control byte for Backspace, a string that shadows a built-in one, and a long private string.
std::vector<KeyDecoder::Sequence> TerminfoKeys() {
  using key_table::NamedKey;
  auto named = [](NamedKey key, unsigned modifiers = 0) {
    return *key_table::NamedKeyEvent(key, modifiers);
  };
  return {
      {"\x1bOP", named(NamedKey::kF1)},
      {"\x1b[21~", named(NamedKey::kF10)},
      {"\x1bOA", named(NamedKey::kUp)},
      {"\x1b[3~", named(NamedKey::kDelete)},
      {"\x1b[1;2Q", named(NamedKey::kF2, key_table::kShift)},
      {"\x08", key_table::BackspaceKey()},
      {"\x1b[[A", named(NamedKey::kF2)},
      {"\x1b[?1;2;3;4;5;6;7;8;9;10~", named(NamedKey::kF5)},
  };
}

// What the decoder may produce: the keystrokes of the key table and those of the terminfo
// strings. A new reader (another key protocol, a paste splitter) adds its keystrokes here.
class Vocabulary {
 public:
  explicit Vocabulary(const std::vector<KeyDecoder::Sequence>& terminfo) {
    for (int c = 32; c <= 126; ++c)
      Add(key_table::CharacterKey(static_cast<unsigned char>(c)));
    for (int byte = 0; byte <= 255; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      if (byte < 32 || byte == 127)
        Add(key_table::ControlKey(b));
      Add(key_table::AltCharacterKey(b));
      Add(key_table::KeypadKey(b));
    }
    for (int key = 0; key <= static_cast<int>(key_table::NamedKey::kBegin); ++key) {
      for (unsigned modifiers = 0; modifiers < 8; ++modifiers)
        Add(key_table::NamedKeyEvent(static_cast<key_table::NamedKey>(key), modifiers));
    }
    for (const KeyEvent& key : {key_table::EscKey(), key_table::EnterKey(),
                                key_table::BackspaceKey(), key_table::ShiftTabKey()})
      Add(key);
    for (const KeyDecoder::Sequence& sequence : terminfo)
      Add(sequence.key);
  }

  bool Contains(const KeyEvent& key) const { return keys_.contains(Tuple(key)); }

 private:
  using KeyTuple = std::tuple<std::string, int, int>;
  static KeyTuple Tuple(const KeyEvent& key) { return {key.keyText, key.asciiCode, key.scanCode}; }
  void Add(const std::optional<KeyEvent>& key) {
    if (key)
      keys_.insert(Tuple(*key));
  }

  std::set<KeyTuple> keys_;
};

std::string Describe(const KeyEvent& key) {
  return "[" + Printable(key.keyText) + "] " + std::to_string(key.asciiCode) + "/" +
         std::to_string(key.scanCode);
}

std::string Describe(const std::vector<KeyEvent>& keys) {
  std::string text;
  for (const KeyEvent& key : keys)
    text += Describe(key) + " ";
  return text;
}

bool IsEsc(const KeyEvent& key) {
  return key.scanCode == 1;
}

bool SameKeys(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.keyText == y.keyText && x.asciiCode == y.asciiCode && x.scanCode == y.scanCode;
  });
}

// Every keystroke is a PC keystroke: one character, codes in range, the character matching the
// character code, and one the decoder is meant to produce.
void CheckKey(const KeyEvent& key, const Vocabulary& vocabulary) {
  const auto shown = [&] { return Describe(key); };
  Require(key.keyText.size() == 1, "a keystroke carries exactly one character", shown);
  Require(key.asciiCode >= 0 && key.asciiCode <= 255 && key.scanCode >= 1 && key.scanCode <= 255,
          "character and scan codes are in range", shown);
  const bool noCharacter = key.asciiCode == 0 || key.asciiCode == 224;
  Require(static_cast<unsigned char>(key.keyText[0]) == (noCharacter ? 0 : key.asciiCode),
          "the character is the character code, or 0 for a key without one", shown);
  Require(vocabulary.Contains(key), "only keystrokes the decoder may produce", shown);
}

// Feeds the schedule as given and checks every step of it; returns what it decoded.
std::vector<KeyEvent> DecodeChecked(const Schedule& schedule,
                                    const std::vector<KeyDecoder::Sequence>& terminfo,
                                    const Vocabulary& vocabulary) {
  KeyDecoder decoder(terminfo, schedule.timeout);
  std::size_t hold = kGrammarHold;
  for (const auto& sequence : terminfo)
    hold = std::max(hold, sequence.bytes.size());

  std::vector<KeyEvent> all;
  // The last byte fed since the last reset, and when: for the Esc rules.
  std::optional<std::uint8_t> lastByte;
  Time lastByteAt = kStart;
  bool loneEscFromIdle = false;  // the last bytes fed were one ESC given to an idle decoder
  std::string history;

  // Settles what the time let run out, by the rules for Esc.
  auto settle = [&](Time now) {
    std::vector<KeyEvent> settled;
    decoder.Tick(now, settled);
    const bool waited = lastByte && now - lastByteAt >= schedule.timeout;
    for (std::size_t i = 0; i < settled.size(); ++i) {
      if (!IsEsc(settled[i]))
        continue;
      Require(waited && lastByte == kEscByte && i + 1 == settled.size(),
              "Esc only for an ESC that was the last byte when its timeout ran out",
              [&] { return history + "settled: " + Describe(settled); });
    }
    if (loneEscFromIdle && waited) {
      Require(settled.size() == 1 && IsEsc(settled[0]),
              "a lone ESC still alone at its timeout is Esc",
              [&] { return history + "settled: " + Describe(settled); });
    }
    if (waited) {
      Require(!decoder.Deadline(), "nothing is left pending once the timeout has run out",
              [&] { return history; });
      loneEscFromIdle = false;
    }
    for (const KeyEvent& key : settled)
      CheckKey(key, vocabulary);
    all.insert(all.end(), settled.begin(), settled.end());
  };

  for (const Chunk& chunk : schedule.chunks) {
    history += "at " + std::to_string((chunk.at - kStart) / milliseconds(1)) + " ms: " +
               (chunk.reset ? std::string("<reset>") : "\"" + Printable(chunk.bytes) + "\"") + "\n";
    settle(chunk.at);
    if (chunk.reset) {
      decoder.Reset();
      Require(!decoder.Deadline() && decoder.PendingBytes() == 0, "a reset forgets everything",
              [&] { return history; });
      lastByte.reset();
      loneEscFromIdle = false;
      continue;
    }
    if (chunk.bytes.empty())
      continue;
    const bool idle = !decoder.Deadline();
    std::vector<KeyEvent> fed;
    decoder.Feed(chunk.bytes, chunk.at, fed);
    for (const KeyEvent& key : fed) {
      Require(!IsEsc(key), "bytes that have just arrived are never Esc",
              [&] { return history + "decoded: " + Describe(fed); });
      CheckKey(key, vocabulary);
    }
    // Plain typing into an idle decoder comes out at once (no terminfo string starts with a
    // printable character).
    if (idle && chunk.bytes.size() == 1) {
      const auto only = static_cast<unsigned char>(chunk.bytes[0]);
      if (only >= 32 && only <= 126) {
        Require(SameKeys(fed, {key_table::CharacterKey(only)}),
                "a printable character typed alone is that character at once",
                [&] { return history + "decoded: " + Describe(fed); });
      }
    }
    Require(decoder.PendingBytes() <= hold, "the decoder holds a bounded number of bytes",
            [&] { return history + "holding " + std::to_string(decoder.PendingBytes()); });
    all.insert(all.end(), fed.begin(), fed.end());
    lastByte = static_cast<std::uint8_t>(chunk.bytes.back());
    lastByteAt = chunk.at;
    loneEscFromIdle = idle && chunk.bytes == "\x1b";
  }
  history += "<end>\n";
  settle(schedule.end);
  return all;
}

// The same bytes cut differently: each burst (bytes that follow the byte before them within the
// timeout) fed as one chunk when its last part arrives, or every byte fed by itself. The resets
// stay in place; empty reads go.
Schedule Resplit(const Schedule& schedule, bool singleBytes) {
  Schedule resplit{schedule.timeout, schedule.terminfo, {}, schedule.end};
  bool inBurst = false;
  Time lastByteAt = kStart;
  for (const Chunk& chunk : schedule.chunks) {
    if (chunk.reset) {
      resplit.chunks.push_back(chunk);
      inBurst = false;
      continue;
    }
    if (chunk.bytes.empty())
      continue;
    const bool continues = inBurst && chunk.at - lastByteAt < schedule.timeout;
    if (singleBytes) {
      for (char byte : chunk.bytes)
        resplit.chunks.push_back(Chunk{chunk.at, false, std::string(1, byte)});
    } else if (continues) {
      resplit.chunks.back().bytes += chunk.bytes;
      resplit.chunks.back().at = chunk.at;
    } else {
      resplit.chunks.push_back(chunk);
    }
    inBurst = true;
    lastByteAt = chunk.at;
  }
  return resplit;
}

// Feeds a schedule without checks.
std::vector<KeyEvent> Decode(const Schedule& schedule,
                             const std::vector<KeyDecoder::Sequence>& terminfo) {
  KeyDecoder decoder(terminfo, schedule.timeout);
  std::vector<KeyEvent> out;
  for (const Chunk& chunk : schedule.chunks) {
    decoder.Tick(chunk.at, out);
    if (chunk.reset)
      decoder.Reset();
    else
      decoder.Feed(chunk.bytes, chunk.at, out);
  }
  decoder.Tick(schedule.end, out);
  return out;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  const Schedule schedule = ReadSchedule(input);
  const std::vector<KeyDecoder::Sequence> terminfo =
      schedule.terminfo ? TerminfoKeys() : std::vector<KeyDecoder::Sequence>{};
  static const Vocabulary withTerminfo(TerminfoKeys());
  static const Vocabulary builtInOnly({});
  const std::vector<KeyEvent> keys =
      DecodeChecked(schedule, terminfo, schedule.terminfo ? withTerminfo : builtInOnly);
  // With no timeout at all every pause lets it run out, so no split keeps a burst together.
  if (schedule.timeout == milliseconds(0))
    return 0;
  for (bool singleBytes : {false, true}) {
    const std::vector<KeyEvent> again = Decode(Resplit(schedule, singleBytes), terminfo);
    Require(SameKeys(keys, again), "a burst decodes alike however it is split",
            [&] { return "as given:  " + Describe(keys) + "\nresplit:   " + Describe(again); });
  }
  return 0;
}
