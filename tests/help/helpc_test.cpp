// The help compiler (tools/helpc) run as the build runs it, its output read back with the
// help index reader.
#include "help/help_index.h"
#include "platform/cp866.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are, so sizes and offsets can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The result of one helpc run. exit_code stays -1 unless the command ended normally, so it can
// match neither the 0 nor the 1 that the tests expect.
struct Output {
  int exit_code = -1;
  std::string messages;  // what helpc wrote to stderr (UTF-8)
  std::string index;     // help.frt
  std::string text;      // help.txt
};

// Compiles sources in a scratch directory that belongs to the fixture object. gtest makes a new
// object for each test, but the compiles inside one test share the directory.
class Helpc : public ::testing::Test {
 protected:
  // Compiles a UTF-8 source; outputs are empty when helpc wrote none.
  Output compile(const std::string& source) {
    const fs::path src = dir_ / "help-src.txt";
    std::ofstream(src, std::ios::binary) << source;
    const fs::path base = dir_ / "help";
    // Outputs of an earlier compile must go first: RefusesBadSources runs helpc many times in one
    // directory, and a leftover file would look like output written for a refused source.
    fs::remove(dir_ / "help.frt");
    fs::remove(dir_ / "help.txt");
    // The command goes through the shell, so each path is quoted against blanks. helpc gets the
    // base path without an extension and makes help.frt and help.txt from it; its stderr is kept
    // in a file for the messages.
    const std::string command = "\"" ZUL_BINARY_DIR "/tools/helpc\" \"" + src.string() + "\" \"" +
                                base.string() + "\" 2>\"" + (dir_ / "stderr").string() + "\"";
    Output r;
    const int status = std::system(command.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.messages = read_bytes(dir_ / "stderr");
    if (fs::exists(dir_ / "help.frt")) r.index = read_bytes(dir_ / "help.frt");
    if (fs::exists(dir_ / "help.txt")) r.text = read_bytes(dir_ / "help.txt");
    return r;
  }

  harness::ScratchDir scratch_{"zul-helpc-"};
  // A reference into scratch_, so it must be declared after it: members are initialised in the
  // order of declaration.
  const fs::path& dir_ = scratch_.path();
};

// Builds the source of one article with text_lines equal lines. The heading has no "| caption"
// part, so the name also serves as the title, and the window shows text_lines + 1 lines.
std::string article(const std::string& name, int text_lines, const std::string& line = "текст") {
  std::string s = "=== " + name + "\n";
  for (int i = 0; i < text_lines; ++i) s += line + "\n";
  return s;
}

TEST_F(Helpc, WritesArticlesAsByteRangesAndLinksAsMarkers) {
  // The source holds what helpc has to drop: text before the first heading, blanks at the end of a
  // line and empty lines at the end of an article. The second heading has no caption, so its name
  // is repeated as one.
  const Output r = compile(
      "comment before the first article\n"
      "=== первая | Первая статья\n"
      "Смотри [[Вторая]].   \n"
      "\n"
      "=== вторая\n"
      "конец\n"
      "\n\n");
  ASSERT_EQ(r.exit_code, 0) << r.messages;
  // Each article starts with its name line and its caption line, and the link brackets become @@
  // and ##. In CP866 a Cyrillic letter is one byte, so this article takes 8 + 15 + 20 = 43 bytes.
  const std::string first = std::string("первая\r\nПервая статья\r\nСмотри @@Вторая##.\r\n"_cp);
  const std::string second = std::string("вторая\r\nвторая\r\nконец\r\n"_cp);
  EXPECT_EQ(r.text, first + second);

  ASSERT_EQ(r.index.size(), 2 * help::kRecordSize);
  // Record 2 by its bytes: name, start (LE), caption, kind, length (LE), reserved.
  const std::string rec2 = r.index.substr(help::kRecordSize);
  // A string is stored as a length byte and its characters. The name field takes bytes 0 to 50,
  // which leaves room for the 50 characters a name may have.
  EXPECT_EQ(rec2.substr(0, 1 + 6), "\x06" + std::string("вторая"_cp));
  // The start of article 2 equals the size of article 1, 43, so the low byte is 43 and the bytes
  // above it are 0. The casts keep a byte from 0x80 up from comparing as a negative char.
  EXPECT_EQ(static_cast<unsigned char>(rec2[51]), first.size() & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(rec2[52]), first.size() >> 8);
  EXPECT_EQ(rec2.substr(53, 2), std::string(2, '\0'));
  EXPECT_EQ(rec2.substr(55, 1 + 6), "\x06" + std::string("вторая"_cp));
  EXPECT_EQ(rec2[135], 0);
  // The second article has 8 + 8 + 7 = 23 bytes, so its length fits in the lowest byte and the
  // three bytes that follow are zero.
  EXPECT_EQ(static_cast<unsigned char>(rec2[136]), second.size());
  EXPECT_EQ(rec2.substr(137, 3), std::string(3, '\0'));

  const help::Index index = help::parse_index(r.index);
  ASSERT_EQ(index.records.size(), 2u);
  EXPECT_EQ(index.records[0].name, "первая"_cp);
  EXPECT_EQ(index.records[0].caption, "Первая статья"_cp);
  EXPECT_EQ(index.records[0].start, 0u);
  EXPECT_EQ(index.records[0].length, first.size());
  EXPECT_EQ(index.records[1].start, first.size());
}

TEST_F(Helpc, AcceptsTheLargestArticle) {
  const std::string wide(76, 'w');
  const Output r = compile(article("big", 159, wide));
  ASSERT_EQ(r.exit_code, 0) << r.messages;
  const help::Index index = help::parse_index(r.index);
  ASSERT_EQ(index.records.size(), 1u);
  const help::ArticleLines a = help::split_article(r.text);
  EXPECT_EQ(a.status, help::ArticleLines::Status::ok);
  EXPECT_EQ(a.lines.size(), 160u);
  EXPECT_EQ(a.longest, 76u);
}

TEST_F(Helpc, RefusesBadSources) {
  // Only a part of each message is compared, so the wording around it may change. Where a line
  // number is given, it is the one to blame: the heading for an article that is too long (160 + 1
  // title = 161 lines), the link's own line for a missing target.
  struct Case {
    const char* what;
    std::string source;
    std::string message;  // part of the error message
  } cases[] = {
      {"161 lines with the title", article("long", 160), ":1: error: article \"long\" has 161 lines"},
      {"link to no article", "=== a\nsee\nalso [[нет такой]]\n",
       ":3: error: link to \"нет такой\": there is no article"},
      {"same name in another case", "=== Тема\nx\n=== ТЕМА\ny\n", "already defined at line 1"},
      {"link without its end", "=== a\n[[a\n", "without its"},
      {"line wider than the window", article("a", 1, std::string(77, 'w')), "77 characters wide"},
      {"link markers in text", "=== a\n@@x##\n", "outside a link"},
      {"tab", "=== a\n\tx\n", "control character"},
      {"character CP866 lacks", "=== a\nдлинное — тире\n", "CP866 lacks"},
      {"no article", "only a comment\n", "no article"},
      {"article without text", "=== a\n\n\n=== b\nx\n", "\"a\" has no text"},
      {"name too long", article(std::string(51, 'n'), 1), "longer than 50"},
      {"heading without a name", "=== \nx\n", "without a name"},
  };
  for (const Case& c : cases) {
    const Output r = compile(c.source);
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << ": " << r.messages;
    // A refused source must leave neither file, so that the build cannot go on with half a help.
    EXPECT_TRUE(r.index.empty() && r.text.empty()) << c.what << ": output written";
  }
}

TEST_F(Helpc, LinksResolveInAnyLetterCase) {
  const Output r = compile("=== Главное меню\n[[ГЛАВНОЕ МЕНЮ]] [[главное меню]]\n");
  ASSERT_EQ(r.exit_code, 0) << r.messages;
  const help::ArticleLines a = help::split_article(r.text);
  ASSERT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(help::find_links(a.lines[1]).size(), 2u);
}

}  // namespace
