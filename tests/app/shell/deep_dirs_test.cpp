// The whole program installed in a program directory and working on a data directory whose
// paths are 200 characters each, with Cyrillic letters and blanks: every name built from them
// at run time must reach the file layer whole, and a message naming one must show it whole.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/testing/protocol.h"
#include "app/testing/question_file.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_check.h"
#include "tests/app/app_fixture.h"
#include "tests/app/testing/question_test_util.h"
#include "ui/form.h"
#include "ui/form_editor.h"

namespace app_test {
namespace {

constexpr std::size_t kDeepPathChars = 200;
constexpr const char* kConfirmExit = "Подтвердите выход";
constexpr const char* kTitle = "\"ЗОРНАВИТЕЛЬ\" V1.0";

// A directory under root whose path is exactly `chars` characters long (one CP866 byte
// each): folders named in Russian with blanks, each well inside a host name's 255 bytes.
fs::path deep_directory(const fs::path& root, std::size_t chars) {
  static const char* const kFolders[] = {"Мои документы", "Кафедра информатики", "Зорнавитель 2025 год",
                                         "Тесты по темам", "Учебный корпус номер два"};
  fs::path p = root;
  auto length = [](const fs::path& q) { return cp(q).size(); };
  for (std::size_t i = 0;; ++i) {
    const fs::path next = p / kFolders[i % std::size(kFolders)];
    if (length(next) + 2 > chars) break;  // room for "/" and a last folder of one letter at least
    p = next;
  }
  const std::size_t rest = chars - length(p) - 1;
  std::string last;  // "жжжжж жжжжж ж…", never ending in a blank (it would be trimmed away)
  for (std::size_t i = 0; i < rest; ++i) last += i % 6 == 5 && i + 1 < rest ? " " : "ж";
  p /= last;
  fs::create_directories(p);
  return p;
}

// Public, so that the steps below (plain functions in a table) reach it.
class DeepDirs : public AppTest {
 public:
  using AppTest::h;

  DeepDirs()
      : program_(deep_directory(h.program_dir(), kDeepPathChars)),
        data_(deep_directory(h.data_dir(), kDeepPathChars)) {
    runtime_.program_path = cp(program_ / "Zul_MAIN.PRG");
    install_data_files(program_);
  }
  ~DeepDirs() override {
    if (source_) h.toolkit().interrupt_source = source_;
  }

  // Work run inside the started program at its first key wait (the manager's screen), with
  // the program's own session, databases, help and question reader.
  void run_inside(std::function<void()> work) { inside_.push_back(std::move(work)); }

  // The manager started on the deep data directory from the deep program directory.
  app::ProgramEnd run_manager() {
    source_ = h.toolkit().interrupt_source;
    h.toolkit().interrupt_source = [this] {
      if (!started_) {
        started_ = true;
        for (const auto& work : inside_) work();
      }
      return source_();
    };
    return run({"LAMPOR", "*", data_.string()});
  }

  // Expects every row of a box line that is continued at `width` characters.
  void expect_rows(const std::string& line, std::size_t width) {
    for (const std::string& row : rows_of(line, width)) h.script().expect(row);
  }

  const fs::path program_, data_;
  std::vector<std::function<void()>> inside_;
  std::function<platform::Interrupt()> source_;
  bool started_ = false;
};

TEST_F(DeepDirs, PathsAreAsLongAsAsked) {
  EXPECT_EQ(cp(program_).size(), kDeepPathChars);
  EXPECT_EQ(cp(data_).size(), kDeepPathChars);
  EXPECT_NE(program_.string().find(' '), std::string::npos);
}

// One thing the program does in the deep directories: it adds its keys and checks to the
// script and its work to run_inside; the program then leaves through the confirmed exit.
struct DeepStep {
  const char* name;
  void (*step)(DeepDirs&);
};

void start_and_leave(DeepDirs&) {}

void help_on_f1(DeepDirs& t);
void question_file(DeepDirs& t);

// A protocol written in the deep data directory under its whole name.
void protocol(DeepDirs& t) {
  t.run_inside([data = t.data_] {
    const std::string name = app::protocol_file_name(app::session().data_dir, 12, 3);
    app::Protocol p;
    ASSERT_TRUE(p.create(name));
    p.line(question_test::cp("ИВАНОВ Иван"));
    p.finish();
    EXPECT_EQ(question_test::read_bytes(data / "0012-03.PRT"), question_test::cp("ИВАНОВ Иван") + "\r\n");
  });
}

// A form read from the deep program directory and edited: a typed name reaches its variable.
void form(DeepDirs& t) {
  t.h.script().expect("Пробный опрос").type("7").press("Enter");
  t.run_inside([] {
    db::TBL tsto;
    ASSERT_TRUE(ui::LOAD_TBL(tsto, "ed-tsto"));
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(tsto, ui::KeySet{platform::ascii::kEnter}, 15, 10, key, changed);
    EXPECT_EQ(key, platform::ascii::kEnter);
    EXPECT_TRUE(changed);
    ui::FREE_TBL(tsto);
  });
}

class DeepDirsStep : public DeepDirs, public ::testing::WithParamInterface<DeepStep> {};

TEST_P(DeepDirsStep, WorksFromTheStartToTheExit) {
  h.script().expect_absent("ОШИБКА").expect_absent("ПРЕДУПРЕЖДЕНИЕ");
  GetParam().step(*this);
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  const app::ProgramEnd end = run_manager();
  EXPECT_EQ(end.exit_code, 0);
  const std::set<std::string> names = names_in(data_);
  for (const std::string& name : started_data_files(true)) EXPECT_TRUE(names.count(name)) << name;
  EXPECT_EQ(count_of(after_exit(), kTitle), 1) << after_exit();
}

INSTANTIATE_TEST_SUITE_P(Steps, DeepDirsStep,
                         ::testing::Values(DeepStep{"StartUp", start_and_leave}, DeepStep{"Help", help_on_f1},
                                           DeepStep{"QuestionFile", question_file}, DeepStep{"Form", form},
                                           DeepStep{"Protocol", protocol}),
                         [](const auto& info) { return std::string(info.param.name); });

// F1 on the manager's screen: the article comes from the deep program directory's help.
void help_on_f1(DeepDirs& t) {
  t.h.script()
      .press("F1")
      .expect("Главное меню")
      .expect("Главное меню - рабочее место преподавателя")
      .press("Esc");
}

// A clean topic is opened and indexed (.ndh beside it); a faulty one is checked: its listing
// .ERQ is written beside it, and the box names both files whole.
void question_file(DeepDirs& t) {
  fs::copy_file(question_test::fixture("clean.que"), t.data_ / "геогр.que");
  fs::copy_file(question_test::fixture("mixed.que"), t.data_ / "смесь.que");
  const std::string faulty = (t.data_ / "смесь").string();
  t.expect_rows("Проверка файла " + faulty + ".que   ", 78);
  t.expect_rows("(файл " + faulty + ".que)", 78);
  t.expect_rows("Они выведены в файл " + faulty + ".ERQ", 78);
  t.h.script().expect("найдено 4 ошибки.").press("Esc");

  t.run_inside([data = t.data_] {
    const std::string clean = app::session().data_dir + question_test::cp("геогр");
    ASSERT_TRUE(app::OPEN_QUESTION_FILE(clean, true));
    EXPECT_EQ(app::question_reader().question_count(), 3);
    app::CLOSE_QUESTION_FILE();
    EXPECT_TRUE(fs::exists(data / "геогр.ndh"));

    question_test::FakeTopic mixed;
    mixed.sfn = question_test::cp("смесь");
    mixed.sn = question_test::cp("Смесь");
    const app::TopicCheck result = app::check_topic_file(mixed);
    EXPECT_EQ(result.errors, 4);
    EXPECT_EQ(mixed.sq, 0);
    EXPECT_TRUE(fs::exists(data / "смесь.ndh"));
    EXPECT_NE(
        question_test::read_bytes(data / "смесь.ERQ").find(question_test::cp("нет вариантов в вопросе #3")),
        std::string::npos);

    question_test::FakeTopic geography;
    geography.sfn = question_test::cp("геогр");
    EXPECT_TRUE(app::CHECK_TOPIC_FILE(geography));
    EXPECT_EQ(geography.sq, 3);
    EXPECT_FALSE(fs::exists(data / "геогр.ERQ"));
  });
}

// A fatal error naming a file of a deep directory: the whole message, path included, stands
// on the rows of the error box (76 characters each from column 3), and the program ends
// through the exit routine.
struct FatalCase {
  const char* name;
  const char* file;     // in the program directory, or with "data/" in the data directory
  bool as_directory;    // the file is made a directory (refused), else removed (missing)
  const char* message;  // what comes before the path
  const char* shown;    // the name the message gives, and what follows it
};

class DeepDirsFatal : public DeepDirs, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(DeepDirsFatal, ShowsTheWholePathInTheErrorBox) {
  const FatalCase& c = GetParam();
  const std::string file = c.file;
  const bool in_data = file.starts_with("data/");
  const fs::path dir = in_data ? data_ : program_;
  const fs::path target = dir / (in_data ? file.substr(5) : file);
  if (c.as_directory)
    fs::create_directory(target);
  else
    ASSERT_TRUE(fs::remove(target));
  const std::string message = std::string(c.message) + (dir / c.shown).string();
  const std::vector<std::string> rows = rows_of(message, 76);
  ASSERT_GE(rows.size(), 3u);
  h.script().expect("ОШИБКА");
  for (std::size_t i = 0; i < rows.size(); ++i) h.script().expect_at(12 + static_cast<int>(i), 3, rows[i]);
  h.script().press("Enter");
  const app::ProgramEnd end = run_manager();
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(count_of(after_exit(), kTitle), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeepDirsFatal,
    ::testing::Values(
        FatalCase{"HelpIndex", "help-ats.frt", false, "HELP_UT.INIHELP: Ошибка #2 открытия ", "help-ats.frt"},
        FatalCase{"HelpText", "help-ats.txt", false, "(2) Не найден файл ", "help-ats.txt (Reset)"},
        FatalCase{"Descriptor", "OC.DEF", false, "Нет описателя для ", "OC"},
        FatalCase{"FlagFile", "data/MNG.FLG", true, "(5) Отказано в доступе к файлу ", "MNG.FLG (Rewrite)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
