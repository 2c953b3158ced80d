// Help files written by hand for the help window's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_files.h"
#include "help/help_index.h"
#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "ui/boxes.h"

namespace helptest {

// An article as the source would give it, in UTF-8; "@@name##" marks a link.
struct Article {
  std::string name;
  std::string title;
  std::vector<std::string> lines;
};

// "Строка 01" .. "Строка nn", each padded to `width` characters.
inline std::vector<std::string> numbered_lines(int n, std::size_t width = 20) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) {
    std::string s = std::string("Строка ") + (i < 10 ? "0" : "") + std::to_string(i);
    // "Строка " is 7 characters of 13 bytes; pad in characters.
    const std::size_t chars = 7 + (i < 100 ? 2 : 3);
    if (chars < width) s += std::string(width - chars, '.');
    out.push_back(s);
  }
  return out;
}

// The text (CP866) and the index records of the articles: each article is its name line,
// its title and its lines, every line ended by CR LF.
struct HelpBytes {
  std::string text;
  std::vector<help::IndexRecord> records;
};

inline HelpBytes compile(const std::vector<Article>& articles) {
  HelpBytes b;
  for (const Article& a : articles) {
    help::IndexRecord r;
    r.name = platform::utf8_to_cp866(a.name);
    r.caption = platform::utf8_to_cp866(a.title);
    r.start = static_cast<std::uint32_t>(b.text.size());
    std::string body = r.name + "\r\n" + r.caption + "\r\n";
    for (const std::string& l : a.lines) body += platform::utf8_to_cp866(l) + "\r\n";
    r.length = static_cast<std::uint16_t>(body.size());
    b.text += body;
    b.records.push_back(r);
  }
  return b;
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline void write_help(const std::filesystem::path& base, const HelpBytes& b) {
  std::string index;
  for (const help::IndexRecord& r : b.records) {
    const auto rec = help::encode_record(r);
    index.append(rec.data(), rec.size());
  }
  write_bytes(base.string() + ".frt", index);
  write_bytes(base.string() + ".txt", b.text);
}

// A harness with the box error reporter (as the program has) and a help unit installed.
class HelpTest : public harness::HarnessTest {
 protected:
  std::string base() const { return (h.program_dir() / "help-t").string(); }
  // Writes the articles as the help file and registers it in slot 1.
  void install(const std::vector<Article>& articles) {
    write_help(base(), compile(articles));
    help::ADD_HLP_FILE(base());
  }

  ui::BoxErrorReporter reporter_;
  help::HelpSystem help_;
  help::HelpScope help_scope_{help_};
};

// The hint line as the screen shows it: every "/" is a blank.
inline std::string shown_hint(std::string utf8) {
  for (char& c : utf8)
    if (c == '/') c = ' ';
  return utf8;
}

}  // namespace helptest
