// helpc: compiles the help source (readable UTF-8) into the help file pair the program reads:
// BASE.frt, the index of 140-byte records, and BASE.txt, the CP866 text of the articles.
//
//   helpc SOURCE BASE        e.g. helpc data/help/help-ats.txt build/zul/help-ats
//
// Source markup:
//   - Lines before the first article heading are comments.
//   - "=== name" or "=== name | window title" starts an article; without a title the name is
//     the title. Names are compared in capitals and must be unique (at most 50 characters).
//   - The following lines, up to the next heading, are the article's text as shown; trailing
//     blanks of a line and empty lines at the end of an article are dropped.
//   - "[[name]]" is a link to the article of that name (any letter case); it is written as
//     "@@name##", which the help window shows as the name between blanks, so a source line
//     is exactly as wide as the shown line.
// The compiled article is: its name (a line the window skips), the title, the text, every
// line ended by CR LF. The index lists the articles in source order; each record's start and
// length cover exactly its article's bytes; the caption is the title.
//
// A source is refused (message "SOURCE:LINE: error: ...", exit code 1, nothing written) when
// an article has more than 160 lines with its title, a link names no article, a line is
// wider than the help window allows, or it holds what the text file cannot carry.
#include "platform/cp866.h"
#include "support/case.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Index record: name (length byte + 50) at 0, start (32-bit LE) at 51, caption (length byte
// + 79) at 55, kind at 135, length (16-bit LE) at 136, two reserved bytes at 138.
constexpr std::size_t kRecordSize = 140;
constexpr std::size_t kNameAt = 0, kStartAt = 51, kCaptionAt = 55, kKindAt = 135, kLengthAt = 136;
constexpr std::size_t kNameCapacity = 50;
constexpr std::size_t kCaptionCapacity = 79;
constexpr std::size_t kMaxLines = 160;  // title included
// The window is as wide as its longest line w and starts at column (80 - w) div 2, its frame
// one column to the left and one column past its last: with w = 77 the left frame falls off
// the 80-column screen, so 76 is the widest line (and title) that shows.
constexpr std::size_t kMaxWidth = 76;
constexpr std::size_t kMaxArticleBytes = 0xFFFF;  // the 16-bit length field
constexpr std::string_view kHeading = "===";
constexpr std::string_view kSourceOpen = "[[";
constexpr std::string_view kSourceClose = "]]";

struct SourceLine {
  std::size_t number;  // 1-based line of the source file
  std::string text;    // UTF-8, without line end and trailing blanks
};

struct Article {
  std::size_t heading_line = 0;
  std::string name;   // CP866
  std::string title;  // CP866
  std::vector<SourceLine> body;
};

class Compiler {
 public:
  explicit Compiler(std::string source_name) : source_name_(std::move(source_name)) {}

  bool compile(std::string_view source, std::string& index, std::string& text);

 private:
  void error(std::size_t line, const std::string& message) {
    std::cerr << source_name_ << ':' << line << ": error: " << message << '\n';
    ++errors_;
  }
  // UTF-8 to CP866; reports characters the text file cannot carry.
  bool to_cp866(std::size_t line, std::string_view utf8, std::string& out);
  void read_articles(std::string_view source);
  std::string compile_line(const SourceLine& line);

  std::string source_name_;
  std::vector<Article> articles_;
  std::map<std::string, std::size_t> by_name_;  // upper-case CP866 name -> article
  int errors_ = 0;
};

std::string trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string in_quotes(std::string_view cp866) { return "\"" + platform::cp866_to_utf8(cp866) + "\""; }

void put_u16(std::string& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put_string(std::string& out, std::size_t at, std::string_view s) {
  out[at] = static_cast<char>(s.size());
  out.replace(at + 1, s.size(), s);
}

bool Compiler::to_cp866(std::size_t line, std::string_view utf8, std::string& out) {
  out.clear();
  std::size_t column = 1;
  while (!utf8.empty()) {
    char32_t cp;
    std::size_t len = platform::decode_utf8(utf8, cp);
    if (len == 0) {  // a sequence cut off by the end of the line
      len = utf8.size();
      cp = 0xFFFD;
    }
    const int b = cp == 0xFFFD ? -1 : platform::unicode_to_cp866(cp);
    if (b < 0) {
      error(line, "column " + std::to_string(column) + ": a character that CP866 lacks");
      return false;
    }
    if (b < 0x20 || b == 0x7F) {
      error(line,
            "column " + std::to_string(column) + ": a control character (write blanks instead of tabs)");
      return false;
    }
    out += static_cast<char>(b);
    utf8.remove_prefix(len);
    ++column;
  }
  return true;
}

void Compiler::read_articles(std::string_view source) {
  std::size_t number = 0;
  while (!source.empty()) {
    const std::size_t nl = source.find('\n');
    std::string_view raw = source.substr(0, nl);
    source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string text(raw);
    text.erase(text.find_last_not_of(' ') + 1);

    if (text.starts_with(kHeading)) {
      Article a;
      a.heading_line = number;
      std::string_view rest = std::string_view(text).substr(kHeading.size());
      const std::size_t bar = rest.find('|');
      std::string name = trim(rest.substr(0, bar));
      std::string title = bar == std::string_view::npos ? std::string() : trim(rest.substr(bar + 1));
      if (title.empty()) title = name;
      if (name.empty()) error(number, "an article heading without a name");
      if (to_cp866(number, name, a.name) && to_cp866(number, title, a.title)) {
        if (a.name.size() > kNameCapacity)
          error(number, "article name " + in_quotes(a.name) + " is longer than " +
                            std::to_string(kNameCapacity) + " characters");
        if (a.name.find_first_of("@#[]") != std::string::npos)
          error(number, "article name " + in_quotes(a.name) + " holds a link marker character");
        if (a.title.size() > kMaxWidth)
          error(number, "window title is wider than " + std::to_string(kMaxWidth) +
                            " characters, the widest the help window shows");
        const auto [it, added] = a.name.empty()
                                     ? std::pair{by_name_.end(), true}
                                     : by_name_.emplace(support::upcased(a.name), articles_.size());
        if (!added)
          error(number, "article " + in_quotes(a.name) + " is already defined at line " +
                            std::to_string(articles_[it->second].heading_line));
      }
      articles_.push_back(std::move(a));
    } else if (!articles_.empty()) {
      articles_.back().body.push_back(SourceLine{number, std::move(text)});
    }
  }
  for (Article& a : articles_) {
    while (!a.body.empty() && a.body.back().text.empty()) a.body.pop_back();
  }
}

// The line in CP866 with its links written "@@name##"; reports what the text cannot hold.
std::string Compiler::compile_line(const SourceLine& line) {
  std::string cp;
  if (!to_cp866(line.number, line.text, cp)) return {};
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = cp.find(kSourceOpen, pos);
    std::string_view plain = std::string_view(cp).substr(pos, open - pos);
    for (std::string_view marker : {"@@", "##", "]]"})
      if (plain.find(marker) != std::string_view::npos)
        error(line.number, "\"" + std::string(marker) + "\" outside a link" +
                               (marker == "]]" ? "" : " would be read as a link marker"));
    out += plain;
    if (open == std::string::npos) break;
    const std::size_t name_at = open + kSourceOpen.size();
    const std::size_t close = cp.find(kSourceClose, name_at);
    if (close == std::string::npos) {
      error(line.number, "\"[[\" without its \"]]\"");
      break;
    }
    const std::string target = cp.substr(name_at, close - name_at);
    if (target.find(kSourceOpen) != std::string::npos)
      error(line.number, "\"[[\" inside a link");
    else if (!by_name_.contains(support::upcased(target)))
      error(line.number, "link to " + in_quotes(target) + ": there is no article of that name");
    out += "@@" + target + "##";
    pos = close + kSourceClose.size();
  }
  if (out.size() > kMaxWidth)
    error(line.number, "line is " + std::to_string(out.size()) +
                           " characters wide; the help window shows at most " + std::to_string(kMaxWidth));
  return out;
}

bool Compiler::compile(std::string_view source, std::string& index, std::string& text) {
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);  // byte order mark
  read_articles(source);
  if (articles_.empty() && errors_ == 0) error(1, "no article (an article starts with \"=== name\")");

  for (const Article& a : articles_) {
    std::string bytes = a.name + "\r\n" + a.title + "\r\n";
    for (const SourceLine& line : a.body) bytes += compile_line(line) + "\r\n";
    const std::size_t lines = 1 + a.body.size();
    if (a.body.empty()) error(a.heading_line, "article " + in_quotes(a.name) + " has no text");
    if (lines > kMaxLines)
      error(a.heading_line, "article " + in_quotes(a.name) + " has " + std::to_string(lines) +
                                " lines with its title; at most " + std::to_string(kMaxLines));
    if (bytes.size() > kMaxArticleBytes)
      error(a.heading_line, "article " + in_quotes(a.name) + " is longer than " +
                                std::to_string(kMaxArticleBytes) + " bytes");

    std::string record(kRecordSize, '\0');
    put_string(record, kNameAt, a.name.substr(0, kNameCapacity));
    const auto start = static_cast<std::uint32_t>(text.size());
    put_u16(record, kStartAt, start & 0xFFFF);
    put_u16(record, kStartAt + 2, start >> 16);
    put_string(record, kCaptionAt, a.title.substr(0, kCaptionCapacity));
    record[kKindAt] = 0;  // not used by the program
    put_u16(record, kLengthAt, static_cast<std::uint32_t>(bytes.size()));
    index += record;
    text += bytes;
  }
  return errors_ == 0;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

// Writes through a temporary file and a rename, so a failed run leaves no half file.
bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: helpc SOURCE BASE  (writes BASE.frt and BASE.txt)\n";
    return 2;
  }
  std::string source;
  if (!read_file(argv[1], source)) {
    std::cerr << argv[1] << ": error: cannot read the help source\n";
    return 1;
  }
  std::string index, text;
  Compiler compiler(argv[1]);
  if (!compiler.compile(source, index, text)) return 1;
  const std::string base = argv[2];
  for (const auto& [suffix, bytes] : {std::pair{".frt", &index}, std::pair{".txt", &text}}) {
    if (!write_file(base + suffix, *bytes)) {
      std::cerr << base << suffix << ": error: cannot write\n";
      return 1;
    }
  }
  return 0;
}
