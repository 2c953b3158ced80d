// A topic whose key was wrong when its tests were taken, and its protocols: three questions
// (a choice of one, a choice of two, a typed one), asked in the order variant 0 draws them
// (2, 1, 3: checked by kOrder), their variants in file order. The key marked "Лондон" right
// for question 1; the mend marks "Париж".
//
// By hand, the mended question 1 only: АНТОНОВ (1 +, 2 +, 3 +) 3 of 3 = 100 % becomes 2 of 3 =
// 67 %; БОРИСОВ (2 -, 1/2, +) 1.5 of 3 = 50 % becomes 2.5 = 83 %; ВОЛКОВ (3 -, -, +) stays 33 %;
// ГРИГОРЬЕВ, interrupted after questions 2 and 1 (+, +), 2 of 3 = 67 % becomes 1 of 3 = 33 %,
// the test's divisor (3) kept; ДМИТРИЕВ, stopped early (minimum 67 %) after questions 2 (-)
// and 1 (- "Париж"), 0 of 2 = 0 % becomes 1 of 2 = 50 %, divided by the 2 questions asked.
// On the standard scale (Уд from 51, Хор from 67, Отл from 81).
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"
#include "app/testing/scoring.h"
#include "app/testing/variant_plan.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/random_draw.h"
#include "tests/app/records_fixture.h"

namespace regrade_fixture {

namespace fs = std::filesystem;

inline constexpr std::array<int, 3> kOrder = {2, 1, 3};

inline constexpr const char* kWrongKey =
    "Ключ\r\n#1. Столица Франции?\r\n+ Лондон\r\n- Париж\r\n- Берлин\r\n"
    "#2. Какие из чисел чётные?\r\n+ 2\r\n- 3\r\n+ 4\r\n"
    "#3. Назовите самую длинную реку России.\r\n+ Лена\r\n";
inline constexpr const char* kMendedKey =
    "Ключ\r\n#1. Столица Франции?\r\n- Лондон\r\n+ Париж\r\n- Берлин\r\n"
    "#2. Какие из чисел чётные?\r\n+ 2\r\n- 3\r\n+ 4\r\n"
    "#3. Назовите самую длинную реку России.\r\n+ Лена\r\n";
inline constexpr const char* kMendedKeyTwoQuestions =
    "Ключ\r\n#1. Столица Франции?\r\n- Лондон\r\n+ Париж\r\n- Берлин\r\n"
    "#2. Какие из чисел чётные?\r\n+ 2\r\n- 3\r\n+ 4\r\n";

// One answer: the question, its mark as judged on the wrong key, the answer written, and the
// mark the mended key gives.
struct Answer {
  int question;
  const char* mark;
  const char* answer;
  const char* mended;
};

struct Student {
  const char* surname;
  const char* name;
  int result;  // as judged, and stored
  int mended;  // after the regrade
  app::Ending ending;
  std::vector<Answer> answers;  // in the order asked
};

inline const Student kStudents[] = {
    {"АНТОНОВ",
     "Антон",
     100,
     67,
     app::Ending::normal,
     {{2, "+", "1,3", "+"}, {1, "+", "1", "-"}, {3, "+", "ЛЕНА", "+"}}},
    {"БОРИСОВ",
     "Борис",
     50,
     83,
     app::Ending::normal,
     {{2, "1/2", "1", "1/2"}, {1, "-", "2", "+"}, {3, "+", "ЛЕНА", "+"}}},
    {"ВОЛКОВ",
     "Влад",
     33,
     33,
     app::Ending::normal,
     {{2, "-", "2", "-"}, {1, "-", "3", "-"}, {3, "+", "ЛЕНА", "+"}}},
    {"ГРИГОРЬЕВ", "Глеб", 67, 33, app::Ending::interrupted, {{2, "+", "1,3", "+"}, {1, "+", "1", "-"}}},
    {"ДМИТРИЕВ", "Денис", 0, 50, app::Ending::early, {{2, "-", "2", "-"}, {1, "-", "2", "+"}}},
};

inline std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_question_file(const fs::path& dir, const char* text) {
  std::ofstream(dir / "KEY.que", std::ios::binary) << cp(text);
}

// The protocol's text as the test wrote it (`mended`: as the regrade writes it again).
inline std::string protocol_text(const Student& s, bool mended) {
  std::vector<std::string> lines = {cp(std::string(s.surname) + " " + s.name),
                                    cp("Ключ 29 декабря 2026 года"),
                                    app::protocol_variant_line(0, 3, cp("/без ограничения времени./")), "",
                                    std::string(app::kProtocolHeader)};
  int k = 0;
  for (const Answer& a : s.answers)
    lines.push_back(app::protocol_question_line(++k, a.question, mended ? a.mended : a.mark, cp(a.answer)));
  lines.push_back(std::string(app::ending_prefix(s.ending)) + app::result_text(mended ? s.mended : s.result));
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}
inline std::string protocol_text(int i) { return protocol_text(kStudents[i], false); }
inline std::string regraded_text(int i) { return protocol_text(kStudents[i], true); }

// The protocol of the student of this code on the topic, as his test wrote it; the order of
// the questions is the one variant 0 draws.
inline void write_protocol(const fs::path& dir, int student, int topic, const Student& s) {
  support::RandomGenerator g;
  const std::vector<std::uint16_t> order = app::variant_order(0, 3, 3, g);
  ASSERT_EQ(std::vector<std::uint16_t>(order.begin(), order.end()),
            (std::vector<std::uint16_t>{kOrder[0], kOrder[1], kOrder[2]}));
  std::ofstream(dir / platform::cp866_to_utf8(app::protocol_file_name("", student, topic)), std::ios::binary)
      << protocol_text(s, false);
}

inline constexpr std::uint16_t kDay = (126 << 9) | (12 << 5) | 29;  // 29.12.26

struct Made {
  int topic = 0;
  std::vector<int> codes;  // of kStudents, in order
};

// The topic "Ключ" (KEY.que with the wrong key), the subject "Физика" with it, the students
// with their results stored on the day of the test, and their protocols, in `dir`.
inline Made make_data(app::Databases& d, const fs::path& dir) {
  namespace data = app_test::records_data;
  Made m;
  m.topic = data::add_topic(d, "Ключ", 3);
  d.qls_vars.SFN.put(d.QLS, "KEY");
  EXPECT_TRUE(db::PUTC_RECORD(d.QLS));
  const int physics = data::add_subject(d, {"Физика", {m.topic}});
  for (const Student& s : kStudents)
    m.codes.push_back(data::add_student(d, {s.surname, s.name, "", physics, {{m.topic, s.result, kDay}}}));
  write_question_file(dir, kWrongKey);
  for (std::size_t i = 0; i < std::size(kStudents); ++i)
    write_protocol(dir, m.codes[i], m.topic, kStudents[i]);
  return m;
}

}  // namespace regrade_fixture
