/*
 * Checks the decoding of help data held in memory, with no file or screen involved: index records,
 * the search by name, the bounds of an article, its split into lines, and the links in a line.
 * Most tests run a table of inputs with expected results through one function. Records come from
 * hand_record, which does not use the encoder, so an error made alike in encoding and decoding
 * cannot hide. Text with Cyrillic letters is CP866, one byte per character, so lengths and columns
 * are byte counts.
 */
#include "help/help_index.h"
#include "platform/cp866.h"
#include "support/case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using help::ArticleLines;

// A record laid out byte by byte from the index format.
std::string hand_record() {
  // The 140 bytes are a length byte and 50 for the name, 4 for the start, a length byte and 79 for
  // the caption, 1 for the kind, 2 for the length and 2 reserved. Numbers stand low byte first,
  // and unused name bytes stay zero.
  std::string r(140, '\0');
  const std::string_view name = "главное меню"_cp;
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[51] = 0x04, r[52] = 0x03, r[53] = 0x02, r[54] = 0x01;  // start 0x01020304
  const std::string_view caption = "Главное меню"_cp;
  r[55] = static_cast<char>(caption.size());
  r.replace(56, caption.size(), caption);
  r[135] = 7;                    // kind
  r[136] = 0x06, r[137] = 0x05;  // length 0x0506
  r[138] = 0x09, r[139] = 0x08;  // reserved
  return r;
}

TEST(HelpIndex, DecodesRecordWrittenByHand) {
  const help::IndexRecord r = help::decode_record(hand_record());
  EXPECT_EQ(r.name, "главное меню"_cp);
  EXPECT_EQ(r.start, 0x01020304u);
  EXPECT_EQ(r.caption, "Главное меню"_cp);
  EXPECT_EQ(r.kind, 7);
  EXPECT_EQ(r.length, 0x0506);
  EXPECT_EQ(r.reserved, 0x0809);
  // Encoding must give back the same 140 bytes, the zero padding included.
  const auto bytes = help::encode_record(r);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), hand_record());
}

// A length of 255 is capped at the name's 50 bytes and 200 at the caption's 79. The 12-letter name
// thus comes back with 38 zero bytes behind it, and the start after it is not disturbed.
TEST(HelpIndex, LengthByteAboveCapacityStaysInsideItsField) {
  std::string r = hand_record();
  r[0] = static_cast<char>(255);
  r[55] = static_cast<char>(200);
  const help::IndexRecord d = help::decode_record(r);
  EXPECT_EQ(d.name, r.substr(1, 50));
  EXPECT_EQ(d.caption, r.substr(56, 79));
  EXPECT_EQ(d.start, 0x01020304u);
}

TEST(HelpIndex, CountsWholeRecordsOnly) {
  struct Case {
    std::size_t size, records, stray;
  } cases[] = {{0, 0, 0}, {139, 0, 139}, {140, 1, 0}, {281, 2, 1}, {1400, 10, 0}};
  for (const Case& c : cases) {
    std::string file;
    while (file.size() + 140 <= c.size) file += hand_record();
    file.resize(c.size, 'x');
    const help::Index index = help::parse_index(file);
    EXPECT_EQ(index.records.size(), c.records) << "size " << c.size;
    EXPECT_EQ(index.stray_bytes, c.stray) << "size " << c.size;
  }
}

TEST(HelpIndex, FindsArticleByNameInAnyLetterCase) {
  help::Index index;
  for (std::string_view n : {"главное меню"_cp, "Печать материалов"_cp, "ёлка"_cp, "ведомость"_cp})
    index.records.push_back(help::IndexRecord{std::string(n), 0, "", 0, 0, 0});
  // The same name as record 3 in capitals: of two matches the first must win.
  index.records.push_back(help::IndexRecord{std::string("ВЕДОМОСТЬ"_cp), 99, "", 0, 0, 0});
  struct Case {
    std::string_view query;
    int found;  // record number, -1 for none
  } cases[] = {
      {"главное меню"_cp, 0}, {"ГЛАВНОЕ МЕНЮ"_cp, 0}, {"печать МАТЕРИАЛОВ"_cp, 1}, {"ЁЛКА"_cp, 2},
      {"Ведомость"_cp, 3},    {"главное"_cp, -1},     {"главное меню "_cp, -1},    {""_cp, -1},
  };
  for (const Case& c : cases) {
    const help::IndexRecord* r = help::find_article(index, c.query);
    if (c.found < 0) {
      EXPECT_EQ(r, nullptr) << platform::cp866_to_utf8(c.query);
    } else {
      // Compares addresses, so an equal name in another record does not pass.
      EXPECT_EQ(r, &index.records[c.found]) << platform::cp866_to_utf8(c.query);
    }
  }
}

TEST(HelpIndex, RangeMustEndInsideTheTextFile) {
  help::IndexRecord r;
  r.start = 100;
  r.length = 50;
  EXPECT_TRUE(help::range_within(r, 150));
  EXPECT_FALSE(help::range_within(r, 149));
  // The end is 0x10000FFFE; in 32 bits it would wrap to 0xFFFE and seem to lie inside the file.
  r.start = 0xFFFFFFFF;
  r.length = 0xFFFF;
  EXPECT_FALSE(help::range_within(r, 0xFFFFFFFFull));
}

std::string article_of(int text_lines) {
  std::string a = "name\r\ntitle\r\n";
  for (int i = 1; i <= text_lines; ++i) a += "line " + std::to_string(i) + "\r\n";
  return a;
}

// The first line, the article's name, is dropped and the title becomes lines[0]. CR ends a line
// and takes a following LF with it; an LF alone stays in the text.
TEST(HelpIndex, SplitsArticleIntoTitleAndText) {
  struct Case {
    const char* what;
    std::string bytes;
    ArticleLines::Status status;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain", "skip me\r\nTitle\r\none\r\ntwo\r\n", ArticleLines::Status::ok, {"Title", "one", "two"}},
      {"empty text line kept", "x\r\nT\r\n\r\nb\r\n", ArticleLines::Status::ok, {"T", "", "b"}},
      {"last line without CR", "x\r\nT\r\ntail", ArticleLines::Status::ok, {"T", "tail"}},
      {"CR without LF", "x\rT\rb\r", ArticleLines::Status::ok, {"T", "b"}},
      {"lone LF is a character", "x\r\nT\na\r\n", ArticleLines::Status::ok, {"T\na"}},
      {"no CR at all", "only one line", ArticleLines::Status::no_title, {}},
      {"nothing after line 1", "x\r\n", ArticleLines::Status::no_title, {}},
      {"empty", "", ArticleLines::Status::no_title, {}},
  };
  for (const Case& c : cases) {
    const ArticleLines a = help::split_article(c.bytes);
    EXPECT_EQ(a.status, c.status) << c.what;
    if (c.status == ArticleLines::Status::ok) {
      EXPECT_EQ(a.lines, c.lines) << c.what;
    }
  }
}

// The title counts towards the limit: 159 text lines give 160.
TEST(HelpIndex, ArticleOf160LinesIsTheLongestAccepted) {
  const ArticleLines ok = help::split_article(article_of(159));
  EXPECT_EQ(ok.status, ArticleLines::Status::ok);
  EXPECT_EQ(ok.lines.size(), 160u);
  EXPECT_EQ(ok.text_lines(), 159u);
  EXPECT_EQ(ok.lines.back(), "line 159");
  EXPECT_EQ(help::split_article(article_of(160)).status, ArticleLines::Status::too_many_lines);
}

// The longest line is measured after the cut, 79 and not 90, and the title takes part in it.
TEST(HelpIndex, LinesAreCutTo79AndLongestIsMeasured) {
  const std::string wide(90, 'w');
  const ArticleLines a = help::split_article("x\r\nT\r\n" + wide + "\r\nshort\r\n");
  ASSERT_EQ(a.lines.size(), 3u);
  EXPECT_EQ(a.lines[1], std::string(79, 'w'));
  EXPECT_EQ(a.longest, 79u);
  EXPECT_EQ(help::split_article("x\r\nA long title\r\nab\r\n").longest, 12u);
}

// Columns count from 1 and the end is the column just after the name: in ab@@xy##c the name fills
// 5 and 6, so the end is 7. A name of 60 characters is cut to 50, yet its end stays at 63, where
// the closing marks stand.
TEST(HelpIndex, FindsLinksWithTheirColumns) {
  using L = help::Link;
  struct Case {
    std::string line;
    std::vector<L> links;
  } cases[] = {
      {"ab@@xy##c", {L{"xy", 5, 7}}},
      {"@@a##@@bc##", {L{"a", 3, 4}, L{"bc", 8, 10}}},
      {std::string("see @@ведомость## and @@список тем##"_cp),
       {L{std::string("ведомость"_cp), 7, 16}, L{std::string("список тем"_cp), 25, 35}}},
      {"no close @@here", {}},
      {"## before @@x##", {L{"x", 13, 14}}},
      {"plain text", {}},
      {"@@##", {L{"", 3, 3}}},
      {"@@" + std::string(60, 'n') + "##", {L{std::string(50, 'n'), 3, 63}}},
  };
  for (const Case& c : cases) EXPECT_EQ(help::find_links(c.line), c.links) << c.line;
}

// Each marker, paired or not, becomes two blanks, so columns do not shift. Pairs are taken from
// the left: in @@@x### the third @ and the last # remain.
TEST(HelpIndex, MarkersAreShownAsBlanks) {
  EXPECT_EQ(help::shown_line("ab@@xy##c"), "ab  xy  c");
  EXPECT_EQ(help::shown_line("## lone @@"), "   lone   ");
  EXPECT_EQ(help::shown_line("@@@x###"), "  @x  #");
  EXPECT_EQ(help::shown_line("#@#@"), "#@#@");
}

}  // namespace
