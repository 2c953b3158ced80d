#include "tests/harness/scripted_console.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/cp866.h"
#include "tests/harness/screen_text.h"

namespace harness {
namespace {

using platform::Key;
namespace ascii = platform::ascii;
namespace scan = platform::scan;

struct NamedKey {
  std::string_view name;
  Key key;
};

// The flag beside each code is Key::extended: false for a character code, true for a scan code.
// Names must match exactly, case included.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {ascii::kEnter, false}},
    {"Esc", {ascii::kEsc, false}},
    {"Tab", {ascii::kTab, false}},
    {"Backspace", {ascii::kBackspace, false}},
    {"Space", {' ', false}},
    {"Ctrl-Enter", {ascii::kCtrlEnter, false}},
    {"Ctrl-Backspace", {ascii::kCtrlBackspace, false}},
    {"Home", {scan::kHome, true}},
    {"End", {scan::kEnd, true}},
    {"Up", {scan::kUp, true}},
    {"Down", {scan::kDown, true}},
    {"Left", {scan::kLeft, true}},
    {"Right", {scan::kRight, true}},
    {"PgUp", {scan::kPgUp, true}},
    {"PgDn", {scan::kPgDn, true}},
    {"Ins", {scan::kIns, true}},
    {"Del", {scan::kDel, true}},
    {"Shift-Tab", {scan::kShiftTab, true}},
    {"Ctrl-Left", {scan::kCtrlLeft, true}},
    {"Ctrl-Right", {scan::kCtrlRight, true}},
    {"Ctrl-Home", {scan::kCtrlHome, true}},
    {"Ctrl-End", {scan::kCtrlEnd, true}},
    {"Ctrl-PgUp", {scan::kCtrlPgUp, true}},
    {"Ctrl-PgDn", {scan::kCtrlPgDn, true}},
};

// The n of "F<n>" (1..10), or 0.
int function_key_number(std::string_view s) {
  if (s.size() < 2 || s[0] != 'F') return 0;
  int n = 0;
  for (char c : s.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
    // Leaving early keeps n from overflowing on a long run of digits: "F12" goes 1, 12 and out.
    // "F0" ends as 0 and so is no function key either.
    if (n > 10) return 0;
  }
  return n;
}

}  // namespace

std::optional<Key> key_named(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (k.name == name) return k.key;
  struct Prefix {
    std::string_view text;
    std::uint8_t f1;  // scan code of modifier+F1
  };
  constexpr Prefix kPrefixes[] = {
      {"", scan::kF1}, {"Shift-", scan::kShiftF1}, {"Ctrl-", scan::kCtrlF1}, {"Alt-", scan::kAltF1}};
  // The empty prefix fits every name, so a miss must fall through to the next one: "Shift-F3"
  // fails as a whole, then matches "Shift-" with "F3" left. A bare letter or "Shift-A" ends with
  // no key.
  for (const auto& p : kPrefixes) {
    if (!name.starts_with(p.text)) continue;
    const std::string_view rest = name.substr(p.text.size());
    // Relies on F1 to F10 having consecutive scan codes under each modifier: F3 is f1 + 2.
    if (int n = function_key_number(rest)) return Key{static_cast<std::uint8_t>(p.f1 + n - 1), true};
    if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
      // Ctrl with a letter is a plain control character, not an extended key: "Ctrl-C" and
      // "Ctrl-c" both give 'C' - 'A' + 1 = 3.
      if (p.text == "Ctrl-") return Key{static_cast<std::uint8_t>(letter - 'A' + 1), false};
      if (p.text == "Alt-") return Key{platform::alt_scan_code(static_cast<char32_t>(letter)), true};
    }
  }
  return std::nullopt;
}

// All or nothing: one character that cannot be converted discards the keys gathered before it, so
// add_typed never queues half a text.
std::optional<std::vector<Key>> keys_typed(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    char32_t cp = 0;
    const std::size_t n = platform::decode_utf8(utf8, cp);
    if (n == 0) return std::nullopt;
    const int b = platform::unicode_to_cp866(cp);
    if (b < 0) return std::nullopt;
    keys.push_back(Key{static_cast<std::uint8_t>(b), false});
    utf8.remove_prefix(n);
  }
  return keys;
}

ScriptedConsole& ScriptedConsole::add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedConsole& ScriptedConsole::add_typed(Step::Kind kind, std::string_view utf8) {
  auto keys = keys_typed(utf8);
  if (!keys) {
    ADD_FAILURE() << "script: \"" << utf8 << "\" cannot be typed in CP866";
    return *this;
  }
  // Each character is a step of its own, so "Иванов" takes six waits to deliver and, if unplayed,
  // six lines in describe_steps_left.
  for (Key k : *keys) add({.kind = kind, .key = k});
  return *this;
}

ScriptedConsole& ScriptedConsole::press(Key key) { return add({.kind = Step::Kind::key, .key = key}); }

ScriptedConsole& ScriptedConsole::press(std::string_view name) {
  if (auto k = key_named(name)) return press(*k);
  ADD_FAILURE() << "script: no key is named \"" << name << "\"";
  return *this;
}

ScriptedConsole& ScriptedConsole::type(std::string_view utf8) { return add_typed(Step::Kind::key, utf8); }

ScriptedConsole& ScriptedConsole::type_ahead(std::string_view utf8) {
  return add_typed(Step::Kind::type_ahead, utf8);
}

ScriptedConsole& ScriptedConsole::expect(std::string_view utf8) {
  return add({.kind = Step::Kind::expect, .text = std::string(utf8)});
}

ScriptedConsole& ScriptedConsole::expect_at(int row, int column, std::string_view utf8) {
  return add({.kind = Step::Kind::expect_at, .text = std::string(utf8), .row = row, .column = column});
}

ScriptedConsole& ScriptedConsole::expect_absent(std::string_view utf8) {
  return add({.kind = Step::Kind::expect_absent, .text = std::string(utf8)});
}

ScriptedConsole& ScriptedConsole::snapshot(platform::TextScreen& into) {
  return add({.kind = Step::Kind::snapshot, .into = &into});
}

ScriptedConsole& ScriptedConsole::advance_ms(std::int64_t ms) {
  return add({.kind = Step::Kind::advance, .ms = ms});
}

ScriptedConsole& ScriptedConsole::interrupt(platform::Interrupt kind) {
  return add({.kind = Step::Kind::interrupt, .interrupt = kind});
}

ScriptedConsole& ScriptedConsole::act(std::function<void()> what) {
  return add({.kind = Step::Kind::act, .action = std::move(what)});
}

void ScriptedConsole::present(const platform::TextScreen& screen) {
  // The frame is copied, so what the program draws afterwards stays invisible to expectations
  // until it presents again.
  frame_ = screen;
  ++frames_;
}

void ScriptedConsole::check(const Step& step) {
  bool ok = false;
  switch (step.kind) {
    case Step::Kind::expect: ok = screen_has(frame_, step.text); break;
    case Step::Kind::expect_at: ok = screen_has_at(frame_, step.row, step.column, step.text); break;
    case Step::Kind::expect_absent: ok = !screen_has(frame_, step.text); break;
    case Step::Kind::snapshot: *step.into = frame_; return;
    default: return;
  }
  if (!ok)
    ADD_FAILURE() << "script: " << describe(step) << " failed on frame " << frames_ << ":\n"
                  << screen_dump(frame_);
}

std::optional<Key> ScriptedConsole::wait_key(int timeout_ms) {
  if (timeout_ms == 0) {  // a poll: only keys already in the buffer
    if (!key_waiting()) return std::nullopt;
    const Key k = steps_.front().key;
    steps_.pop_front();
    return k;
  }
  last_timeout_ms_ = timeout_ms;
  for (;;) {
    if (steps_.empty()) {
      const std::string dump = screen_dump(frame_);
      ADD_FAILURE() << "script: the program waits for a key and the script has none left; frame " << frames_
                    << ":\n"
                    << dump;
      throw ScriptExhausted{dump};
    }
    const Step step = steps_.front();
    steps_.pop_front();
    switch (step.kind) {
      case Step::Kind::key:
      case Step::Kind::type_ahead: return step.key;
      case Step::Kind::advance: clock_.advance_ms(step.ms); return std::nullopt;
      case Step::Kind::interrupt: pending_.push_back(step.interrupt); return std::nullopt;
      case Step::Kind::act: step.action(); break;
      default: check(step); break;
    }
  }
}

bool ScriptedConsole::key_waiting() {
  // Only the front counts: a typed-ahead key behind an expectation stays hidden until a blocking
  // wait has played that expectation.
  return !steps_.empty() && steps_.front().kind == Step::Kind::type_ahead;
}

// Hands out one interrupt per call, oldest first.
platform::Interrupt ScriptedConsole::take_interrupt() {
  if (pending_.empty()) return platform::Interrupt::none;
  const platform::Interrupt i = pending_.front();
  pending_.pop_front();
  return i;
}

std::string ScriptedConsole::describe(const Step& step) {
  auto key_text = [](Key k) { return (k.extended ? "extended key " : "key ") + std::to_string(k.code); };
  switch (step.kind) {
    case Step::Kind::key: return key_text(step.key);
    case Step::Kind::type_ahead: return "typed-ahead " + key_text(step.key);
    case Step::Kind::expect: return "expect \"" + step.text + "\"";
    case Step::Kind::expect_at:
      return "expect \"" + step.text + "\" at row " + std::to_string(step.row) + " column " +
             std::to_string(step.column);
    case Step::Kind::expect_absent: return "expect no \"" + step.text + "\"";
    case Step::Kind::snapshot: return "snapshot of the screen";
    case Step::Kind::advance: return "advance the clock " + std::to_string(step.ms) + " ms";
    case Step::Kind::interrupt:
      return step.interrupt == platform::Interrupt::terminate ? "termination request" : "Ctrl-Break";
    case Step::Kind::act: return "an action";
  }
  return "?";
}

std::string ScriptedConsole::describe_steps_left() const {
  std::string out;
  for (const Step& s : steps_) out += "  " + describe(s) + "\n";
  return out;
}

}  // namespace harness
