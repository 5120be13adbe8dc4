// Feeds the key decoder byte chunks as a terminal delivers them, each after a pause, and checks
// that it produces only PC keystrokes, pastes and the news of a paste that stalls, takes for Esc
// only an ESC that was still alone when its timeout ran out, ESC ESC or a kitty Esc report, never
// gives two Escs for presses within the timeout of each other, delivers a paste as the bytes
// between its markers, reports an answer to a query only where one came, decodes a burst of
// bytes alike however the burst is split, and holds no more than a bounded number of bytes
// whatever arrives.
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
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/key_event.h"
#include "fuzz_support.h"
#include "keys/key_decoder.h"
#include "keys/kitty_keys.h"
#include "keys/pc_keys.h"
#include "keys/vt_keys.h"

namespace quorvel::fuzz {
namespace {

using std::chrono::milliseconds;
using Time = KeyDecoder::TimePoint;

constexpr std::uint8_t kEscByte = 0x1b;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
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
std::vector<KeyString> TerminfoKeys() {
  using pc_keys::NamedKey;
  auto named = [](NamedKey key, unsigned modifiers = 0) {
    return *pc_keys::NamedKeyEvent(key, modifiers);
  };
  return {
      {"\x1bOP", named(NamedKey::kF1)},
      {"\x1b[21~", named(NamedKey::kF10)},
      {"\x1bOA", named(NamedKey::kUp)},
      {"\x1b[3~", named(NamedKey::kDelete)},
      {"\x1b[1;2Q", named(NamedKey::kF2, pc_keys::kShift)},
      {"\x08", pc_keys::BackspaceKey()},
      {"\x1b[[A", named(NamedKey::kF2)},
      {"\x1b[?1;2;3;4;5;6;7;8;9;10~", named(NamedKey::kF5)},
  };
}

// What the decoder may produce: the PC keystrokes the dialects name and those of the terminfo
// strings. A new reader (another key protocol, a paste splitter) adds its keystrokes here.
class Vocabulary {
 public:
  explicit Vocabulary(const std::vector<KeyString>& terminfo) {
    for (int c = 32; c <= 126; ++c)
      Add(pc_keys::CharacterKey(static_cast<unsigned char>(c)));
    for (int byte = 0; byte <= 255; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      if (byte < 32 || byte == 127)
        Add(pc_keys::ControlKey(b));
      Add(pc_keys::AltCharacterKey(b));
      Add(vt_keys::KeypadKey(b));
    }
    for (int key = 0; key <= static_cast<int>(pc_keys::NamedKey::kBegin); ++key) {
      for (unsigned modifiers = 0; modifiers < 8; ++modifiers)
        Add(pc_keys::NamedKeyEvent(static_cast<pc_keys::NamedKey>(key), modifiers));
    }
    for (const KeyEvent& key :
         {pc_keys::EscKey(), pc_keys::EnterKey(), pc_keys::BackspaceKey(), pc_keys::ShiftTabKey()})
      Add(key);
    for (const KeyString& sequence : terminfo)
      Add(sequence.key);
    // The kitty keyboard protocol's reports: any code point or private key number, with any of
    // Shift, Alt and Ctrl (the lock bits are ignored, the other modifiers give no key).
    for (int code = 0; code <= 0x10ffff; ++code) {
      for (unsigned modifiers = 0; modifiers < 8; ++modifiers)
        Add(kitty_keys::KittyKey(code, modifiers));
    }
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
  if (key.pasteWait != PasteWait::kNone)
    return key.pasteWait == PasteWait::kStalled ? "[paste stalled]" : "[stalled paste over]";
  if (key.paste)
    return "[paste" + std::string(key.paste->cut ? " cut" : "") + " \"" +
           Printable(key.paste->text) + "\"]";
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
    return x.keyText == y.keyText && x.asciiCode == y.asciiCode && x.scanCode == y.scanCode &&
           x.pasteWait == y.pasteWait && x.paste.has_value() == y.paste.has_value() &&
           (!x.paste || (x.paste->text == y.paste->text && x.paste->cut == y.paste->cut));
  });
}

// Every keystroke is a PC keystroke: one character, codes in range, the character matching the
// character code, and one the decoder is meant to produce. Pastes are checked apart.
void CheckKey(const KeyEvent& key, const Vocabulary& vocabulary) {
  const auto shown = [&] { return Describe(key); };
  Require(!key.paste && key.pasteWait == PasteWait::kNone, "a keystroke carries no paste", shown);
  Require(key.keyText.size() == 1, "a keystroke carries exactly one character", shown);
  Require(key.asciiCode >= 0 && key.asciiCode <= 255 && key.scanCode >= 1 && key.scanCode <= 255,
          "character and scan codes are in range", shown);
  const bool noCharacter = key.asciiCode == 0 || key.asciiCode == 224;
  Require(static_cast<unsigned char>(key.keyText[0]) == (noCharacter ? 0 : key.asciiCode),
          "the character is the character code, or 0 for a key without one", shown);
  Require(vocabulary.Contains(key), "only keystrokes the decoder may produce", shown);
}

// A number of a kitty report field as the decoder reads it: digits only (an empty field takes
// the default), within an int.
std::optional<long> KittyField(std::string_view field, long fallback) {
  field = field.substr(0, field.find(':'));
  if (field.empty())
    return fallback;
  long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 0x7fffffff)
      return std::nullopt;
  }
  return value;
}

// Whether the parameters of ESC [ parameters u report Esc: code 27 (alternates after ':' aside),
// no modifier but Alt and the lock bits, and any event but a release; a text field may follow.
bool KittyEscParameters(std::string_view parameters) {
  const std::size_t codeEnd = std::min(parameters.find(';'), parameters.size());
  std::string_view modifierField = parameters.substr(std::min(codeEnd + 1, parameters.size()));
  modifierField = modifierField.substr(0, modifierField.find(';'));
  const auto code = KittyField(parameters.substr(0, codeEnd), -1);
  const auto modifiers = KittyField(modifierField, 1);
  const std::size_t colon = modifierField.find(':');
  const auto event = colon == std::string_view::npos
                         ? std::optional<long>(1)
                         : KittyField(modifierField.substr(colon + 1), 1);
  return code == 27 && modifiers && event && *modifiers >= 1 &&
         ((*modifiers - 1) & ~(192L | 2L)) == 0 && *event != 3;
}

bool IsParameterByte(char c) {
  return c >= 0x30 && c <= 0x3f;
}

// The parameters of a control sequence ESC [ parameters final, or the same after the 8-bit CSI,
// that begins at `at`, when its final byte follows them at once.
std::optional<std::string_view> ParametersAt(std::string_view bytes, std::size_t at, char final) {
  std::size_t start = at;
  if (bytes.substr(at, 2) == "\x1b[")
    start += 2;
  else if (bytes.substr(at, 1) == "\x9b")
    start += 1;
  else
    return std::nullopt;
  std::size_t end = start;
  while (end < bytes.size() && IsParameterByte(bytes[end]))
    ++end;
  if (end == bytes.size() || bytes[end] != final)
    return std::nullopt;
  return bytes.substr(start, end - start);
}

// The answer forms: ESC [ ? flags u and ESC [ ? attributes c.
bool FlagsReplyAt(std::string_view bytes, std::size_t at) {
  const auto parameters = ParametersAt(bytes, at, 'u');
  return parameters && parameters->size() >= 2 && (*parameters)[0] == '?' &&
         parameters->find_first_not_of("0123456789", 1) == std::string_view::npos;
}
bool AttributesReplyAt(std::string_view bytes, std::size_t at) {
  const auto parameters = ParametersAt(bytes, at, 'c');
  return parameters && parameters->size() >= 2 && (*parameters)[0] == '?' &&
         parameters->find_first_not_of("0123456789;", 1) == std::string_view::npos;
}

bool CellSizeReplyAt(std::string_view bytes, std::size_t at) {
  const auto parameters = ParametersAt(bytes, at, 't');
  return parameters && parameters->starts_with("6;") &&
         parameters->find_first_not_of("0123456789;", 2) == std::string_view::npos;
}

// What the bytes hold that lets the decoder deliver Esc at once or report an answer.
struct Forms {
  std::size_t kittyEsc = 0;        // ESC [ 27 ... u reports of Esc (or after the 8-bit CSI)
  std::size_t escBeforeReply = 0;  // an ESC right before an answer: the Esc key, typed first
  std::size_t escEsc = 0;          // ESC ESC before a byte that makes no sequence of them: Esc
  std::size_t flagsReplies = 0;
  std::size_t attributesReplies = 0;
  std::size_t cellSizeReplies = 0;
};

Forms CountForms(std::string_view bytes) {
  Forms forms;
  for (std::size_t at = bytes.find_first_of("\x1b\x9b"); at != std::string_view::npos;
       at = bytes.find_first_of("\x1b\x9b", at + 1)) {
    const bool flags = FlagsReplyAt(bytes, at);
    const bool attributes = AttributesReplyAt(bytes, at);
    const bool cellSize = CellSizeReplyAt(bytes, at);
    forms.flagsReplies += flags ? 1 : 0;
    forms.attributesReplies += attributes ? 1 : 0;
    forms.cellSizeReplies += cellSize ? 1 : 0;
    if ((flags || attributes || cellSize) && at > 0 && bytes[at - 1] == '\x1b')
      ++forms.escBeforeReply;
    if (bytes.substr(at, 2) == "\x1b\x1b" && at + 2 < bytes.size() && bytes[at + 2] != '[' &&
        bytes[at + 2] != 'O')
      ++forms.escEsc;
    if (const auto parameters = ParametersAt(bytes, at, 'u');
        parameters && KittyEscParameters(*parameters))
      ++forms.kittyEsc;
  }
  return forms;
}

// A paste event carries no key, at most the bound of text, never its end marker, and exactly the
// bytes that came between its markers (since the last reset); when cut, the first of them, and
// more came before the end marker.
void CheckPaste(const KeyEvent& key, std::string_view sinceReset, const std::string& history) {
  const Paste& paste = *key.paste;
  const auto shown = [&] {
    return history + "paste" + (paste.cut ? " (cut)" : "") + ": \"" + Printable(paste.text) + "\"";
  };
  Require(key.keyText == std::string(1, '\0') && key.asciiCode == 0 && key.scanCode == 0,
          "a paste carries character 0 and codes 0", shown);
  Require(paste.text.size() <= KeyDecoder::kLongestPaste, "a paste holds at most its bound", shown);
  Require(paste.text.find(kPasteEnd) == std::string::npos, "a paste never holds its end marker",
          shown);
  const std::string opened = std::string(kPasteStart) + paste.text;
  if (!paste.cut) {
    Require(sinceReset.find(opened + std::string(kPasteEnd)) != std::string_view::npos,
            "a paste is the bytes between its markers", shown);
    return;
  }
  Require(paste.text.size() == KeyDecoder::kLongestPaste, "a cut paste keeps its bound", shown);
  bool longer = false;
  for (std::size_t at = sinceReset.find(opened); at != std::string_view::npos && !longer;
       at = sinceReset.find(opened, at + 1)) {
    const std::string_view after = sinceReset.substr(at + opened.size());
    longer = !after.empty() && !after.starts_with(kPasteEnd);
  }
  Require(longer, "a paste is cut only when more came before its end marker", shown);
}

// Feeds the schedule as given and checks every step of it; returns what it decoded.
std::vector<KeyEvent> DecodeChecked(const Schedule& schedule,
                                    const std::vector<KeyString>& terminfo,
                                    const Vocabulary& vocabulary,
                                    std::vector<TerminalReply>& allReplies) {
  KeyDecoder decoder(terminfo, schedule.timeout);
  std::size_t hold = kGrammarHold;
  for (const auto& sequence : terminfo)
    hold = std::max(hold, sequence.bytes.size());

  std::vector<KeyEvent> all;
  // The last byte fed since the last reset, and when: for the Esc rules.
  std::optional<std::uint8_t> lastByte;
  Time lastByteAt = kStart;
  bool loneEscFromIdle = false;  // the last bytes fed were one ESC given to an idle decoder
  // The last thing delivered was an Esc key, and no pause of the timeout has come since: another
  // Esc now would be a second for one run of presses. After the news that a paste is over, which
  // may be an Esc giving it up, one may or may not be swallowed.
  bool escRun = false;
  bool mayBeEscRun = false;
  std::optional<Time> lastFedAt;  // the last byte fed at all: the deadlines run from it
  std::string everything;         // every byte fed
  std::string sinceReset;         // the bytes fed since the last reset
  std::string sinceIdle;          // the bytes fed since the decoder was last seen idle
  std::size_t escFedSinceReset = 0;
  std::size_t flagsReplies = 0;
  std::size_t attributesReplies = 0;
  std::size_t cellSizeReplies = 0;
  std::string history;

  // Any deadline runs from the last byte: the Esc timeout's, or once a paste has begun since the
  // decoder was last idle, the paste stall's.
  auto checkDeadline = [&] {
    if (decoder.Idle())
      sinceIdle.clear();
    const std::optional<Time> deadline = decoder.Deadline();
    if (!deadline)
      return;
    const auto shown = [&] {
      return history + "deadline at " + std::to_string((*deadline - kStart) / milliseconds(1)) +
             " ms";
    };
    Require(lastFedAt.has_value(), "no deadline before any byte", shown);
    const bool escDeadline = *deadline == *lastFedAt + schedule.timeout;
    const bool pasteDeadline = *deadline == *lastFedAt + KeyDecoder::kPasteStall;
    Require(escDeadline || pasteDeadline, "a deadline is a timeout after the last byte", shown);
    if (!escDeadline) {
      Require(sinceIdle.find(kPasteStart) != std::string::npos,
              "a paste's deadline only once a paste has begun", shown);
    }
  };

  // The answers reported come from answer forms in the bytes.
  auto checkReplies = [&] {
    const std::vector<TerminalReply> replies = decoder.TakeReplies();
    if (replies.empty())
      return;
    allReplies.insert(allReplies.end(), replies.begin(), replies.end());
    for (TerminalReply reply : replies) {
      switch (reply) {
        case TerminalReply::kKeyboardFlags:
          ++flagsReplies;
          break;
        case TerminalReply::kDeviceAttributes:
          ++attributesReplies;
          break;
        case TerminalReply::kCellSize:
          ++cellSizeReplies;
          break;
      }
    }
    const Forms forms = CountForms(everything);
    Require(flagsReplies <= forms.flagsReplies && attributesReplies <= forms.attributesReplies &&
                cellSizeReplies <= forms.cellSizeReplies,
            "an answer is reported only for an answer in the bytes", [&] {
              return history + "reported " + std::to_string(flagsReplies) + " flags, " +
                     std::to_string(attributesReplies) + " attributes, " +
                     std::to_string(cellSizeReplies) + " cell sizes";
            });
  };

  // Follows the runs of Esc through what was delivered: a run gives one Esc.
  auto followRuns = [&](const std::vector<KeyEvent>& delivered, const auto& shown) {
    for (const KeyEvent& key : delivered) {
      const bool esc = !key.paste && key.pasteWait == PasteWait::kNone && IsEsc(key);
      Require(!(esc && escRun), "Esc pressed again within the timeout gives no second Esc", shown);
      escRun = esc;
      mayBeEscRun = esc || key.pasteWait == PasteWait::kOver;
    }
  };

  // Settles what the time let run out, by the rules for Esc.
  auto settle = [&](Time now) {
    std::vector<KeyEvent> settled;
    decoder.Tick(now, settled);
    const bool waited = lastByte && now - lastByteAt >= schedule.timeout;
    const auto shown = [&] { return history + "settled: " + Describe(settled); };
    for (std::size_t i = 0; i < settled.size(); ++i) {
      if (settled[i].pasteWait == PasteWait::kStalled) {
        Require(lastFedAt && now - *lastFedAt >= KeyDecoder::kPasteStall &&
                    sinceIdle.find(kPasteStart) != std::string::npos && settled.size() == 1,
                "a paste stalls only a stall's time after its last byte", shown);
      }
      // A paste is given up only by an Esc, its lone ESC settled like any other.
      if (!IsEsc(settled[i]) && settled[i].pasteWait != PasteWait::kOver)
        continue;
      Require(waited && lastByte == kEscByte && i + 1 == settled.size(),
              "Esc only for an ESC that was the last byte when its timeout ran out", shown);
    }
    if (loneEscFromIdle && waited) {
      Require((settled.size() == 1 && IsEsc(settled[0])) || (mayBeEscRun && settled.empty()),
              "a lone ESC still alone at its timeout is Esc, but within the timeout of an Esc",
              [&] { return history + "settled: " + Describe(settled); });
    }
    if (waited)
      loneEscFromIdle = false;
    followRuns(settled, shown);
    checkDeadline();
    if (lastFedAt && now - *lastFedAt >= schedule.timeout) {
      const std::optional<Time> deadline = decoder.Deadline();
      Require(!deadline || (*deadline == *lastFedAt + KeyDecoder::kPasteStall &&
                            now - *lastFedAt < KeyDecoder::kPasteStall),
              "nothing is left to time out once the timeout has run out, but a paste under way",
              [&] { return history; });
    }
    for (const KeyEvent& key : settled) {
      Require(!key.paste, "a paste is delivered only at its end marker", shown);
      if (key.pasteWait == PasteWait::kNone)
        CheckKey(key, vocabulary);
    }
    checkReplies();
    all.insert(all.end(), settled.begin(), settled.end());
  };

  for (const Chunk& chunk : schedule.chunks) {
    history += "at " + std::to_string((chunk.at - kStart) / milliseconds(1)) + " ms: " +
               (chunk.reset ? std::string("<reset>") : "\"" + Printable(chunk.bytes) + "\"") + "\n";
    settle(chunk.at);
    if (chunk.reset) {
      decoder.Reset();
      // A paste under way is still swallowed up to its end marker, and so is one whose start
      // marker is arriving: only that beginning is kept.
      Require(decoder.PendingBytes() < kPasteStart.size() + 1,
              "a reset forgets every byte but the beginning of a start marker",
              [&] { return history; });
      checkDeadline();
      lastByte.reset();
      loneEscFromIdle = false;
      escRun = mayBeEscRun = false;
      sinceReset.clear();
      escFedSinceReset = 0;
      continue;
    }
    if (chunk.bytes.empty())
      continue;
    const bool idle = decoder.Idle();
    // A pause of the timeout ends a run of Esc.
    if (!lastFedAt || chunk.at - *lastFedAt >= schedule.timeout)
      escRun = mayBeEscRun = false;
    everything += chunk.bytes;
    sinceReset += chunk.bytes;
    sinceIdle += chunk.bytes;
    lastFedAt = chunk.at;
    std::vector<KeyEvent> fed;
    decoder.Feed(chunk.bytes, chunk.at, fed);
    for (const KeyEvent& key : fed) {
      if (key.paste) {
        CheckPaste(key, sinceReset, history);
        continue;
      }
      if (key.pasteWait != PasteWait::kNone) {
        // Bytes that arrive end a stalled paste, or give it up as the kitty Esc; they never
        // stall one.
        Require(
            key.pasteWait == PasteWait::kOver && sinceIdle.find(kPasteStart) != std::string::npos,
            "a stalled paste is over only when bytes end it",
            [&] { return history + "decoded: " + Describe(fed); });
        continue;
      }
      if (IsEsc(key)) {
        // Bytes that have just arrived are Esc only in a form that says so.
        ++escFedSinceReset;
        const Forms forms = CountForms(sinceReset);
        Require(escFedSinceReset <= forms.kittyEsc + forms.escBeforeReply + forms.escEsc,
                "bytes that have just arrived are Esc only as ESC ESC or a kitty Esc report",
                [&] { return history + "decoded: " + Describe(fed); });
      }
      CheckKey(key, vocabulary);
    }
    // Plain typing into an idle decoder comes out at once (no terminfo string starts with a
    // printable character).
    if (idle && chunk.bytes.size() == 1) {
      const auto only = static_cast<unsigned char>(chunk.bytes[0]);
      if (only >= 32 && only <= 126) {
        Require(SameKeys(fed, {pc_keys::CharacterKey(only)}),
                "a printable character typed alone is that character at once",
                [&] { return history + "decoded: " + Describe(fed); });
      }
    }
    followRuns(fed, [&] { return history + "decoded: " + Describe(fed); });
    Require(decoder.PendingBytes() <= hold, "the decoder holds a bounded number of bytes",
            [&] { return history + "holding " + std::to_string(decoder.PendingBytes()); });
    checkDeadline();
    checkReplies();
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
// stay in place; empty reads go. Where joining a part would move the burst across the paste
// timeout from the bytes before it (which would end a paste that was not ended), the rest of the
// burst stays cut as given: joining its parts would move them away from the bytes before them.
Schedule Resplit(const Schedule& schedule, bool singleBytes) {
  Schedule resplit{schedule.timeout, schedule.terminfo, {}, schedule.end};
  bool inBurst = false;
  Time lastByteAt = kStart;
  std::optional<Time> beforeChunk;  // the bytes fed before the last chunk of the resplit
  Time chunkStart = kStart;         // when its first part arrived
  std::optional<Time> lastChunkAt;
  bool keptApart = false;  // the burst under way is fed as it was given
  for (const Chunk& chunk : schedule.chunks) {
    if (chunk.reset) {
      resplit.chunks.push_back(chunk);
      inBurst = false;
      keptApart = false;
      continue;
    }
    if (chunk.bytes.empty())
      continue;
    const auto pasteTimedOut = [&](Time at) {
      return beforeChunk && at - *beforeChunk >= KeyDecoder::kPasteStall;
    };
    const bool inTime = inBurst && chunk.at - lastByteAt < schedule.timeout;
    keptApart = inTime && (keptApart || pasteTimedOut(chunk.at) != pasteTimedOut(chunkStart));
    const bool continues = inTime && !keptApart;
    if (singleBytes) {
      for (char byte : chunk.bytes)
        resplit.chunks.push_back(Chunk{chunk.at, false, std::string(1, byte)});
    } else if (continues) {
      resplit.chunks.back().bytes += chunk.bytes;
      resplit.chunks.back().at = chunk.at;
    } else {
      resplit.chunks.push_back(chunk);
      beforeChunk = lastChunkAt;
      chunkStart = chunk.at;
    }
    inBurst = true;
    lastByteAt = chunk.at;
    lastChunkAt = chunk.at;
  }
  return resplit;
}

// Feeds a schedule without checks; the answers go to `replies`.
std::vector<KeyEvent> Decode(const Schedule& schedule, const std::vector<KeyString>& terminfo,
                             std::vector<TerminalReply>& replies) {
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
  replies = decoder.TakeReplies();
  return out;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  const Schedule schedule = ReadSchedule(input);
  const std::vector<KeyString> terminfo =
      schedule.terminfo ? TerminfoKeys() : std::vector<KeyString>{};
  static const Vocabulary withTerminfo(TerminfoKeys());
  static const Vocabulary builtInOnly({});
  std::vector<TerminalReply> replies;
  const std::vector<KeyEvent> keys =
      DecodeChecked(schedule, terminfo, schedule.terminfo ? withTerminfo : builtInOnly, replies);
  // With no timeout at all every pause lets it run out, so no split keeps a burst together.
  if (schedule.timeout == milliseconds(0))
    return 0;
  for (bool singleBytes : {false, true}) {
    std::vector<TerminalReply> repliesAgain;
    const std::vector<KeyEvent> again =
        Decode(Resplit(schedule, singleBytes), terminfo, repliesAgain);
    Require(SameKeys(keys, again) && replies == repliesAgain,
            "a burst decodes alike however it is split", [&] {
              return "as given:  " + Describe(keys) + " and " + std::to_string(replies.size()) +
                     " answers\nresplit:   " + Describe(again) + " and " +
                     std::to_string(repliesAgain.size()) + " answers";
            });
  }
  return 0;
}
