// Question files in UTF-8: telling UTF-8 from CP866, converting a question to the program's
// text, and the index scan counting the limits in characters.
#include <cstring>

#include "app/testing/question_encoding.h"
#include "tests/app/cp1251_text.h"
#include "tests/app/testing/question_test_util.h"

namespace question_test {
namespace {

using app::QuestionIndexBuilder;
using app::TextEncoding;
using Stop = QuestionIndexBuilder::Stop;

// Checked whole and in pieces of 1 and 3 bytes, each behind 0..7 bytes of Russian text, so
// that every case meets the eight-byte path at every alignment.
TEST(Utf8Check, ValidCompleteAndCounted) {
  const struct {
    const char* what;
    std::string bytes;
    bool valid, complete;
  } cases[] = {
      {"ASCII", "plain text 123", true, true},
      {"Russian", "Ёлка и ёжик, река", true, true},
      {"three and four bytes", "✓ €  😀", true, true},
      {"cut inside a sequence", "река\xD1", true, false},
      {"cut inside three bytes", "\xE2\x9C", true, false},
      {"stray continuation", "ре\x80ка", false, false},
      {"CP866 text", cp("Вопрос"), false, false},
      {"overlong C0", "a\xC0\xAF", false, false},
      {"overlong C1 among pairs", "абвг\xC1\x81где", false, false},
      {"overlong E0", "\xE0\x80\xAF", false, false},
      {"surrogate", "\xED\xA0\x80", false, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, false},
      {"F5 and above", "\xF5\x80\x80\x80", false, false},
      {"lead then ASCII",
       "\xD0"
       "abcdefgh",
       false, false},
  };
  for (const auto& c : cases) {
    for (std::size_t shift = 0; shift < 8; ++shift) {
      const std::string lead_in =
          std::string(shift % 2, 'x') + std::string("абвг").substr(0, shift - shift % 2);
      const std::string text = lead_in + c.bytes + "конец строки";
      const bool tail_valid = c.valid && c.complete;  // a cut sequence before more text is malformed
      for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, text.size()}) {
        app::Utf8Check check;
        for (std::size_t at = 0; at < text.size(); at += piece)
          check.feed(std::span<const char>(text.data() + at, std::min(piece, text.size() - at)));
        SCOPED_TRACE(testing::Message() << c.what << " shift " << shift << " piece " << piece);
        EXPECT_EQ(check.valid(), tail_valid);
        EXPECT_EQ(check.complete(), tail_valid);
        if (tail_valid) {
          std::size_t chars = 0;
          for (const char b : text) chars += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
          EXPECT_EQ(check.continuation_bytes(), text.size() - chars);
          EXPECT_TRUE(check.non_ascii());
        }
      }
    }
    // Alone, the case ends the bytes: a cut sequence is valid but not complete.
    app::Utf8Check alone;
    alone.feed(c.bytes);
    EXPECT_EQ(alone.valid(), c.valid) << c.what;
    EXPECT_EQ(alone.complete(), c.complete) << c.what;
  }
  app::Utf8Check ascii;
  ascii.feed("only ASCII here, longer than a word");
  EXPECT_TRUE(ascii.complete());
  EXPECT_FALSE(ascii.non_ascii());
}

TEST(Utf8Check, FeedToControlStopsAtTheLineEnd) {
  for (std::size_t shift = 0; shift < 9; ++shift) {
    const std::string text = std::string(shift, 'x') + "ёжик и белка" + "\r\nдальше";
    app::Utf8Check check;
    EXPECT_EQ(check.feed_to_control(text), text.find('\r')) << shift;
    EXPECT_TRUE(check.complete());
  }
  app::Utf8Check cut;
  EXPECT_EQ(cut.feed_to_control("абвгде\xD0\r\n"), 13u);  // the lead is taken, the CR is not
  EXPECT_FALSE(cut.complete());
}

std::string held_text(std::string utf8, app::HeldQuestion* held = nullptr) {
  app::HeldQuestion h = app::hold_utf8_question(std::span<char>(utf8.data(), utf8.size()));
  if (held) *held = h;
  return utf8.substr(0, h.size);
}

TEST(HoldUtf8Question, RussianTextBecomesCp866) {
  for (std::size_t shift = 0; shift < 9; ++shift) {
    const std::string text =
        std::string(shift, ' ') + "#1. Какие реки текут в Европе?\r\n+ Дунай\r\n- Ёж\r\n";
    app::HeldQuestion h;
    EXPECT_EQ(held_text(text, &h), cp(text)) << shift;
    EXPECT_EQ(h.foreign_line, 0);
  }
}

TEST(HoldUtf8Question, FirstCharacterCp866LacksIsNamedWithItsLine) {
  const struct {
    const char* what;
    std::string bytes;
    std::string held;
    int line;
    char32_t character;
  } cases[] = {
      {"check mark, CR LF", "#1\r\n+ да\r\n- нет ✓ и €\r\n", "#1\r\n+ да\r\n- нет ? и ?\r\n", 3, U'✓'},
      {"LF only", "#1\n\n+ ✓\n", "#1\n\n+ ?\n", 3, U'✓'},
      {"CR only", "#1\r\r\r€", "#1\r\r\r?", 4, U'€'},
      {"Latin letter", "#café", "#caf?", 1, U'é'},
      {"Latin letter among Russian ones", "#ЖЖЖéЖЖЖЖ", "#ЖЖЖ?ЖЖЖЖ", 1, U'é'},
      {"malformed byte", "#1\r\nа\xFFб", "#1\r\nа?б", 2, 0xFFFD},
      {"cut at the end", "#1\r\nа\xE2\x9C", "#1\r\nа??", 2, 0xFFFD},
      {"overlong slash", "#\xC0\xAF", "#?", 1, 0xFFFD},
      {"emoji", "#1 😀", "#1 ?", 1, U'😀'},
  };
  for (const auto& c : cases) {
    app::HeldQuestion h;
    EXPECT_EQ(held_text(c.bytes, &h), cp(c.held)) << c.what;
    EXPECT_EQ(h.foreign_line, c.line) << c.what;
    EXPECT_EQ(h.foreign_char, c.character) << c.what;
  }
}

// A question of `chars` characters in the program's text, CR LF counted, of Russian letters.
std::string russian_question(int number, std::size_t chars) {
  std::string q = "#" + std::to_string(number) + "\r\n+ да\r\n";
  const std::size_t head = cp(q).size();
  std::string filler;
  for (std::size_t i = head + 2; i < chars; ++i) filler += "ж";
  return q + filler + "\r\n";
}

// Every result of a scan, the same for any piece size.
struct Scan {
  Stop stop;
  int question;
  TextEncoding encoding;
  std::vector<std::uint32_t> at;
  std::string title;
  bool operator==(const Scan&) const = default;
};
Scan scan_all(std::string_view bytes) {
  std::optional<Scan> first;
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    const auto b = scan(bytes, piece);
    Scan s{b.stop(), b.stopped_question(), b.offsets().encoding, {}, b.title()};
    if (b.stop() == Stop::none)
      for (int i = 0; i <= b.offsets().count; ++i)
        s.at.push_back(b.offsets().at[static_cast<std::size_t>(i)]);
    if (first)
      EXPECT_EQ(s, *first) << "piece " << piece;
    else
      first = s;
  }
  return *first;
}

TEST(QuestionIndexBuilder, EncodingOfTheWholeText) {
  const std::string topic = "Тема\r\n#1\r\n+ да\r\n#2\r\n- нет\r\n+ да\r\n";
  // The title as the program holds it: read as CP866, UTF-8 bytes stay what they are.
  const std::string russian = cp("Тема"), as_cp866 = "Тема";
  const struct {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string title;
  } cases[] = {
      {"UTF-8", topic, TextEncoding::utf8, russian},
      {"UTF-8 with its mark", std::string(app::kUtf8Bom) + topic, TextEncoding::utf8, russian},
      {"CP866", cp(topic), TextEncoding::cp866, russian},
      {"ASCII", "Topic\r\n#1\r\n+ yes\r\n", TextEncoding::cp866, "Topic"},
      {"ASCII with the mark", std::string(app::kUtf8Bom) + "Topic\r\n#1\r\n+ yes\r\n", TextEncoding::utf8,
       "Topic"},
      // One malformed byte to 11 letters leaves the text UTF-8 (the byte is its question's
      // error); two are too many for so few.
      {"a stray byte at the end", topic + "\xFF", TextEncoding::utf8, russian},
      {"cut inside a sequence", topic + "\xD0", TextEncoding::utf8, russian},
      {"two stray bytes", topic + "\xFF\xFF", TextEncoding::cp866, as_cp866},
      {"a stray byte after Ctrl-Z", topic + "\x1A\xFF", TextEncoding::utf8, russian},
      {"cut by Ctrl-Z", topic + "\xD0\x1A", TextEncoding::utf8, russian},
      {"cut twice by Ctrl-Z", topic + "\xD0\xD0\x1A", TextEncoding::cp866, as_cp866},
      {"only the mark", std::string(app::kUtf8Bom), TextEncoding::utf8, ""},
      {"half the mark", "\xEF\xBB", TextEncoding::cp866, "\xEF\xBB"},
  };
  for (const auto& c : cases) {
    const Scan s = scan_all(c.bytes);
    EXPECT_EQ(s.stop, Stop::none) << c.what;
    EXPECT_EQ(s.encoding, c.encoding) << c.what;
    EXPECT_EQ(s.title, c.title) << c.what;
  }
}

TEST(QuestionIndexBuilder, MarkIsSkippedAndOffsetsStayFileBytes) {
  const std::string bom(app::kUtf8Bom);
  const std::string text = bom + "#1 Вопрос\r\n+ да\r\n#2\r\n+ ещё\r\n";
  const Scan first = scan_all(text);
  // Question 1 right behind the mark.
  const auto second = static_cast<std::uint32_t>(text.find("#2"));
  EXPECT_EQ(first.at, (std::vector<std::uint32_t>{3, second, static_cast<std::uint32_t>(text.size())}));
  EXPECT_EQ(first.title, "");
  EXPECT_EQ(scan_all(bom + "  Тема  \r\n#1\r\n+ да\r\n").title, cp("Тема"));
}

TEST(QuestionIndexBuilder, LimitsCountTheProgramsText) {
  // 1280 characters take about 2500 bytes of UTF-8, within the limit as in CP866.
  const std::string fits = russian_question(1, 1280) + russian_question(2, 1280);
  ASSERT_GT(fits.size(), 2 * 2400u);
  for (const std::string& text : {fits, cp(fits)}) {
    const Scan s = scan_all(text);
    EXPECT_EQ(s.stop, Stop::none);
    EXPECT_EQ(s.at.size(), 3u);
  }
  // The byte-order mark is no character of the title's 1280.
  const Scan title =
      scan_all(std::string(app::kUtf8Bom) + std::string(1278, 'T') + "\r\n" + russian_question(1, 100));
  EXPECT_EQ(title.stop, Stop::none);
  EXPECT_EQ(title.encoding, TextEncoding::utf8);
  // 1281 characters are too many in either encoding, and so is the title of 1281.
  const struct {
    const char* what;
    std::string text;
    int question;
  } too_big[] = {
      {"question 2", russian_question(1, 100) + russian_question(2, 1281) + russian_question(3, 100), 2},
      {"the last question", russian_question(1, 100) + russian_question(2, 1281), 2},
      {"the title", std::string(1279, 'T') + "ж\r\n" + russian_question(1, 100), 0},
  };
  for (const auto& c : too_big) {
    for (const std::string& text : {c.text, cp(c.text)}) {
      const Scan s = scan_all(text);
      EXPECT_EQ(s.stop, Stop::too_big) << c.what;
      EXPECT_EQ(s.question, c.question) << c.what;
    }
  }
}

TEST(QuestionIndexBuilder, StrayBytesLeaveUtf8AndAMixIsMeasuredInBytes) {
  // Question 2 fits as 1000 characters but not as its 1900 bytes. A stray byte in question 4
  // leaves the file UTF-8, and it fits.
  const std::string head = russian_question(1, 100) + russian_question(2, 1000) + russian_question(3, 100);
  const Scan stray = scan_all(head + "#4\r\n+ \xFF\r\n");
  EXPECT_EQ(stray.encoding, TextEncoding::utf8);
  EXPECT_EQ(stray.stop, Stop::none);
  // A question written in CP866 among them makes the file CP866: question 2 is the one too
  // big, as a CP866 scan finds it.
  std::string cp866_question = "#4\r\n+ ";
  for (int i = 0; i < 50; ++i) cp866_question += cp("Иван ");
  const Scan mixed = scan_all(head + cp866_question + "\r\n");
  EXPECT_EQ(mixed.encoding, TextEncoding::cp866);
  EXPECT_EQ(mixed.stop, Stop::too_big);
  EXPECT_EQ(mixed.question, 2);
}

TEST(QuestionIndexBuilder, EncodingIsDecidedOnTheWholeTextHoweverItIsCut) {
  // Question 2 is one line of 1300 characters with a stray byte 20 characters behind the
  // limit: a scan that stops where a piece ends has seen the byte or not.
  std::string line;
  for (int i = 0; i < 1300; ++i) line += "ж";
  const std::string oversized = "#1\t\x01 Вопрос\r\n+ да\r\n#2 " + line + "\xFF ж\r\n+ да\r\n";
  std::string cp1251_tail;
  for (int i = 0; i < 40; ++i) cp1251_tail += test_text::cp1251("#\r\n+ Иванов Иван Иванович\r\n");
  std::string filler;  // more letters than the evidence takes
  while (filler.size() < 2 * app::kEvidenceHighBytes) filler += line + "\r\n";
  const struct {
    const char* what;
    std::string text;
    TextEncoding encoding;
    int question;  // too big
  } cases[] = {
      {"UTF-8 with a stray byte behind the limit", oversized, TextEncoding::utf8, 2},
      {"and a Windows-1251 tail", oversized + cp1251_tail, TextEncoding::cp1251, 2},
      // The evidence is complete long before the tail: it changes nothing.
      {"and that tail far behind", oversized + filler + cp1251_tail, TextEncoding::utf8, 2},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{7}, std::size_t{64}, std::size_t{4096}, c.text.size()}) {
      const auto b = scan(c.text, piece);
      EXPECT_EQ(b.offsets().encoding, c.encoding) << c.what << " piece " << piece;
      EXPECT_EQ(b.stop(), Stop::too_big) << c.what << " piece " << piece;
      EXPECT_EQ(b.stopped_question(), c.question) << c.what << " piece " << piece;
    }
  }
  // A scan that has stopped reads no further than its evidence, however long the file is.
  app::QuestionIndexBuilder endless;
  const std::string block(4096, 'x');
  std::uint64_t fed = 0;
  while (endless.feed(block) && fed < 2 * app::kEvidenceBytes) fed += block.size();
  EXPECT_LE(fed, app::kEvidenceBytes);
}

TEST(QuestionIndexBuilder, TooManyQuestionsInUtf8) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "#\r\n+ да\r\n";
  EXPECT_EQ(scan_all(text).stop, Stop::none);
  const Scan s = scan_all(text + "#\r\n");
  EXPECT_EQ(s.stop, Stop::too_many);
  EXPECT_EQ(s.question, 501);
}

TEST(QuestionIndexFile, Utf8IndexHasItsMarkBehindTheTable) {
  app::QuestionOffsets o;
  o.count = 1;
  o.at[0] = 3;
  o.at[1] = 0x0900;  // a span of 2301 bytes: a UTF-8 question's, never a CP866 one's
  o.encoding = TextEncoding::utf8;
  const auto bytes = app::encode_question_index(0x01020304, o);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 3, 2, 1, 3, 0, 0, 0, 0x00, 0x09, 0, 0, 'U'}));
  auto no_ctrl_z = [](std::uint32_t) { return false; };
  const auto check = app::check_question_index(bytes, 0x01020304, 0x0900, no_ctrl_z);
  ASSERT_TRUE(check.usable);
  EXPECT_EQ(check.offsets.count, 1);
  EXPECT_EQ(check.offsets.encoding, TextEncoding::utf8);
  // Without the mark the same table is a CP866 index whose span the buffer cannot hold.
  const std::vector<std::uint8_t> unmarked(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(app::check_question_index(unmarked, 0x01020304, 0x0900, no_ctrl_z).usable);
  // Another byte behind the table is no mark.
  auto other = bytes;
  other.back() = 'X';
  EXPECT_FALSE(app::check_question_index(other, 0x01020304, 0x0900, no_ctrl_z).usable);
  o.at[1] = 0x0400;
  o.encoding = TextEncoding::cp866;
  EXPECT_EQ(app::encode_question_index(0x01020304, o).size(), 12u);
}

}  // namespace
}  // namespace question_test
