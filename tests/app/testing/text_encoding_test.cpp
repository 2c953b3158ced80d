// The encoding of a text from outside: UTF-8 checked and counted through malformed bytes,
// CP866 told from Windows-1251 by the letters of Russian text, and the decision the same
// however the text is cut into pieces.
#include "app/testing/text_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/testing/question_encoding.h"
#include "platform/cp866.h"
#include "tests/app/cp1251_text.h"

namespace {

namespace fs = std::filesystem;
using app::TextEncoding;

std::string cp866(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }

// The evidence of the bytes fed in pieces of `piece` bytes, ended.
app::EncodingEvidence weighed(std::string_view bytes, std::size_t piece) {
  app::EncodingEvidence e;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    e.feed(std::span<const char>(bytes.data() + at, std::min(piece, bytes.size() - at)));
  e.end();
  return e;
}

constexpr std::size_t kPieces[] = {1, 2, 3, 7, 64, 1 << 20};

TEST(Utf8Check, MalformedBytesAreCountedAndTheCheckGoesOn) {
  const struct {
    const char* what;
    std::string bytes;
    std::uint64_t sequences, malformed, continuation;
  } cases[] = {
      {"a stray byte before letters",
       "\xFF"
       "абв",
       3, 1, 3},
      {"a letter cut by the end", "аб\xD0", 2, 1, 2},
      {"three bytes cut by ASCII",
       "\xE2\x9C"
       "x",
       0, 2, 0},
      {"a lead before a whole letter", "\xD0\xD0\xBE", 1, 1, 1},
      {"overlong three bytes", "\xE0\x80\xAF", 0, 3, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 3, 0},
      {"F5 and a continuation", "\xF5\x80", 0, 2, 0},
      {"overlong slash among letters", "ж\xC0\xAFж", 2, 2, 2},
      {"four bytes whole", "\xF0\x9F\x98\x80", 1, 0, 3},
      {"a line end inside a letter", "ж\xD0\r\nж", 2, 1, 2},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : kPieces) {
      app::Utf8Check check;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        check.feed(std::span<const char>(c.bytes.data() + at, std::min(piece, c.bytes.size() - at)));
      check.end();
      SCOPED_TRACE(testing::Message() << c.what << " piece " << piece);
      EXPECT_EQ(check.sequences(), c.sequences);
      EXPECT_EQ(check.malformed_bytes(), c.malformed);
      EXPECT_EQ(check.continuation_bytes(), c.continuation);
    }
    // The characters the count gives are never fewer than the conversion of a question holds,
    // so a span the scan lets pass fits the question buffer.
    std::string held = c.bytes;
    EXPECT_LE(app::hold_utf8_question(std::span<char>(held.data(), held.size())).size,
              c.bytes.size() - c.continuation)
        << c.what;
  }
  // A line cut where it was kept ends inside a letter through no fault of the file.
  app::Utf8Check cut;
  cut.feed(std::string_view("абв\xD0"));
  cut.drop_cut_sequence();
  EXPECT_TRUE(cut.complete());
  EXPECT_EQ(cut.continuation_bytes(), 3u);
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EncodingEvidence, RussianTextIsToldApartInEachEncoding) {
  struct Case {
    std::string what, bytes;
    TextEncoding want;
  };
  std::vector<Case> cases = {
      // Plainly CP866: short, with boxes, signs and capitals; never Windows-1251.
      {"a short question", cp866("#1\r\n+ да\r\n"), TextEncoding::cp866},
      {"ё alone", cp866("ёж ёлка\r\n"), TextEncoding::cp866},
      {"letters р..я only", cp866("тут уж шуршу\r\n"), TextEncoding::cp866},
      {"a table drawn in a question",
       cp866("#1 Найдите x:\r\n┌────┬────┐\r\n│ x  │ y  │\r\n╞════╪════╡\r\n│ 1  │ 2  │\r\n└────┴────┘\r\n+ "
             "2\r\n"),
       TextEncoding::cp866},
      {"boxes alone", cp866("╔══════════════════╗\r\n║                  ║\r\n╚══════════════════╝\r\n"),
       TextEncoding::cp866},
      {"signs", cp866("■ 5° √2 №1 ∙ ·\r\n"), TextEncoding::cp866},
      {"capitals", cp866("ВОПРОС ОТВЕТ ИВАНОВ\r\n"), TextEncoding::cp866},
      {"ASCII", "Topic\r\n#1\r\n+ yes\r\n", TextEncoding::cp866},
      // Windows-1251, from a few lines on; a word alone is no evidence and stays CP866.
      {"a short topic", test_text::cp1251("Тема\r\n#1 Вопрос?\r\n+ да\r\n"), TextEncoding::cp1251},
      {"a student", test_text::cp1251("Иванов Иван Иванович\r\n"), TextEncoding::cp1251},
      {"with typographic signs",
       test_text::cp1251("#1 ") + "\xAB" + test_text::cp1251("Война и мир") + "\xBB \x97 " +
           test_text::cp1251("роман?\r\n+ да\r\n"),
       TextEncoding::cp1251},
      {"capitals and small letters", test_text::cp1251("ПЕТРОВ Петр\r\nСИДОРОВА Анна\r\n"),
       TextEncoding::cp1251},
      {"one word", test_text::cp1251("Иванов"), TextEncoding::cp866},
      // UTF-8, with at most one malformed byte to eight characters.
      {"UTF-8", "Иванов Иван\r\n", TextEncoding::utf8},
      {"UTF-8 and a stray byte", "абвгдежз\xFF", TextEncoding::utf8},
      {"too few letters for a stray byte", "абвгдеж\xFF", TextEncoding::cp866},
  };
  // The demo topics, each in CP866 and in Windows-1251.
  const fs::path topics = fs::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo" / "topics";
  for (const auto& source : fs::directory_iterator(topics)) {
    const std::string text = read_file(source.path());
    cases.push_back({source.path().filename().string() + " CP866", cp866(text), TextEncoding::cp866});
    cases.push_back(
        {source.path().filename().string() + " 1251", test_text::cp1251(text), TextEncoding::cp1251});
  }
  for (const Case& c : cases) {
    for (const std::size_t piece : kPieces)
      EXPECT_EQ(weighed(c.bytes, piece).decide(false), c.want) << c.what << " piece " << piece;
  }
  // The byte-order mark makes a text UTF-8 whatever follows.
  EXPECT_EQ(weighed(cp866("Иванов"), 1).decide(true), TextEncoding::utf8);
}

// A student list is read as names: one name, or names in capitals, is enough evidence, where
// the same bytes as any text stay CP866 (Windows-1251 capitals are CP866 pseudographics).
TEST(EncodingEvidence, NamesAreReadRightFromOneWordOn) {
  const struct {
    const char* what;
    std::string bytes;
    TextEncoding want;
  } cases[] = {
      {"CP866 one name", cp866("Иванов"), TextEncoding::cp866},
      {"CP866 in capitals", cp866("ИВАНОВ ИВАН"), TextEncoding::cp866},
      {"CP866 mixed", cp866("ПЕТРОВ Пётр 5 4\r\nСИДОРОВА Анна-Мария\r\n"), TextEncoding::cp866},
      {"CP866 Ё and ё", cp866("ЁЛКИНА Алёна"), TextEncoding::cp866},
      {"CP866 bytes that are letters in 1251 too", cp866("Пётр"), TextEncoding::cp866},
      {"CP866 one capital", cp866("Я"), TextEncoding::cp866},
      {"1251 one name", test_text::cp1251("Иванов"), TextEncoding::cp1251},
      {"1251 in capitals", test_text::cp1251("ИВАНОВ ИВАН ИВАНОВИЧ"), TextEncoding::cp1251},
      {"1251 one word in capitals", test_text::cp1251("ЩУКИН"), TextEncoding::cp1251},
      {"1251 mixed", test_text::cp1251("ПЕТРОВ Пётр 5 4\r\nСИДОРОВА Анна-Мария\r\n"), TextEncoding::cp1251},
      {"1251 Ё and ё", test_text::cp1251("ЁЛКИНА Алёна"), TextEncoding::cp1251},
      {"1251 capital Ё alone", test_text::cp1251("ЁЖ"), TextEncoding::cp1251},
      {"1251 small letters only", test_text::cp1251("иванов иван"), TextEncoding::cp1251},
      {"1251 one capital", test_text::cp1251("Я"), TextEncoding::cp1251},
      {"1251 with a no-break space", test_text::cp1251("ИВАНОВ") + "\xA0" + test_text::cp1251("ИВАН"),
       TextEncoding::cp1251},
      {"1251 with the sign №", test_text::cp1251("ИВАНОВ ") + "\xB9" + "5", TextEncoding::cp1251},
      {"1251 Ukrainian letters, CP866 lacks them",
       "\xB2" + test_text::cp1251("ванов ") + "\xB2" + test_text::cp1251("горь"), TextEncoding::cp1251},
      {"UTF-8 one name", "Иванов", TextEncoding::utf8},
      {"UTF-8 in capitals", "ИВАНОВ", TextEncoding::utf8},
      {"UTF-8 Ё", "Ёж", TextEncoding::utf8},
      {"ASCII", "Ivanov Ivan 5", TextEncoding::cp866},
  };
  for (const auto& c : cases)
    for (const std::size_t piece : kPieces)
      EXPECT_EQ(weighed(c.bytes, piece).decide(false, app::TextKind::names), c.want)
          << c.what << " piece " << piece;
}

TEST(Cp1251, BytesInTheProgramsText) {
  const struct {
    std::uint8_t byte;
    int cp866;  // -1: CP866 lacks it
    char32_t character;
  } cases[] = {
      {0xC0, 0x80, U'А'}, {0xFF, 0xEF, U'я'}, {0xE0, 0xA0, U'а'}, {0xF0, 0xE0, U'р'},
      {0xA8, 0xF0, U'Ё'}, {0xB8, 0xF1, U'ё'}, {0xB9, 0xFC, U'№'}, {0xA0, 0xFF, U'\u00A0'},
      {0xB0, 0xF8, U'°'}, {0xAB, -1, U'«'},   {0x97, -1, U'—'},   {0x98, -1, U'\u0098'},
      {0x41, 0x41, U'A'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::cp1251_to_cp866(c.byte), c.cp866) << int{c.byte};
    EXPECT_EQ(app::cp1251_to_unicode(c.byte), c.character) << int{c.byte};
  }
  EXPECT_EQ(app::cp866_to_cp1251(cp866("Ёлка № ╔═")), test_text::cp1251("Ёлка ") + "\xB9 ??");
}

}  // namespace
