// The check of a data directory on a small sound directory made by the program's own engine,
// damaged one way per case: each damage is found, named by its file, and nothing else is;
// the check reads only.
#include "app/shell/data_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/records.h"
#include "platform/cp866.h"
#include "tests/app/program_data_fixture.h"

namespace app_test {
namespace {

using Bytes = std::vector<char>;

Bytes read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(b.data(), static_cast<std::streamsize>(b.size()));
}
void write_text(const fs::path& p, const std::string& text) {
  write_bytes(p, Bytes(text.begin(), text.end()));
}

// Every file of a directory with its bytes.
std::map<std::string, Bytes> contents(const fs::path& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = e.is_regular_file() ? read_bytes(e.path()) : Bytes{};
  return out;
}

constexpr int kStudentRecord = 135;

class DataCheck : public ProgramDataTest {
 public:
  using ProgramDataTest::with_databases;

  // Topics Алгебра (1) and Геометрия (2); the subject Математика (1) with both; the students
  // Иванов (1, a result on Алгебра and its protocol) and Петров (2); the standard scale.
  DataCheck() {
    with_databases([](app::Databases& d) {
      records_data::add_topic(d, "Алгебра");
      records_data::add_topic(d, "Геометрия");
      records_data::add_subject(d, {"Математика", {{1}, {2}}});
      records_data::add_student(d, {"ИВАНОВ", "Иван", "Иванович", 1, {{1, 80, 1}}});
      records_data::add_student(d, {"ПЕТРОВ", "Пётр", "Петрович", 1});
    });
    write_text(data("0001-01.PRT"), "protocol\r\n");
  }

  fs::path data(const std::string& name) const { return h.data_dir() / name; }
  fs::path program(const std::string& name) const { return h.program_dir() / name; }
  void patch(const std::string& name, std::size_t at, char byte) const {
    Bytes b = read_bytes(data(name));
    b.at(at) = byte;
    write_bytes(data(name), b);
  }

  app::Findings check() {
    return app::check_data_directory(cp(h.program_dir()) + "/", cp(h.data_dir()) + "/");
  }
};

// A finding expected: its file, a piece of its text (UTF-8), and whether it is of the
// program directory.
struct Expected {
  std::string file;
  std::string what;
  bool in_program_dir = false;
};

struct DamageCase {
  const char* name;
  std::function<void(DataCheck&)> damage;
  std::vector<Expected> found;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DataCheckCases : public DataCheck, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DataCheckCases, FindsTheDamageAndNothingElseReadingOnly) {
  GetParam().damage(*this);
  const auto data_before = contents(h.data_dir());
  const auto program_before = contents(h.program_dir());
  const app::Findings findings = check();
  std::string all;
  for (const app::Finding& f : findings)
    all += platform::cp866_to_utf8(f.file + ": " + f.what + " / " + f.todo) + "\n";
  ASSERT_EQ(findings.size(), GetParam().found.size()) << all;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Expected& e = GetParam().found[i];
    EXPECT_EQ(platform::cp866_to_utf8(findings[i].file), e.file) << all;
    EXPECT_NE(platform::cp866_to_utf8(findings[i].what).find(e.what), std::string::npos) << all;
    EXPECT_EQ(findings[i].in_program_dir, e.in_program_dir) << all;
    EXPECT_FALSE(findings[i].todo.empty());
  }
  EXPECT_EQ(contents(h.data_dir()), data_before) << "the check writes nothing";
  EXPECT_EQ(contents(h.program_dir()), program_before);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DataCheckCases,
    ::testing::Values(
        DamageCase{"Sound", [](DataCheck&) {}, {}},
        DamageCase{"StudentsCut",
                   [](DataCheck& t) { fs::resize_file(t.data("PERS.DAT"), 2 * kStudentRecord - 10); },
                   {{"PERS.DAT",
                     "длина файла (260 байт) не кратна длине записи (135 байт): последняя "
                     "запись обрезана до 125 байт"}}},
        DamageCase{"StudentMarked",
                   [](DataCheck& t) { t.patch("PERS.DAT", kStudentRecord, 'A'); },
                   {{"PERS.DAT", "у записи 2 неизвестная отметка в первом байте"}}},
        DamageCase{"StudentMarkedAndHisProtocol",
                   [](DataCheck& t) { t.patch("PERS.DAT", 0, 2); },
                   {{"PERS.DAT", "у записи 1 неизвестная отметка"},
                    {"*.PRT", "протоколы 0001-01.PRT: их студентов нет в PERS.DAT"}}},
        DamageCase{"SurnameLongerThanItsField",
                   [](DataCheck& t) { t.patch("PERS.DAT", kStudentRecord + 1, static_cast<char>(200)); },
                   {{"PERS.DAT", "в записи 2 строка длиннее своего поля (P3)"}}},
        DamageCase{"MoreSubjectsThanTheProgramOpens",
                   [](DataCheck& t) {
                     const Bytes one = read_bytes(t.data("KAT.DAT"));
                     Bytes many;
                     for (int i = 0; i < 21; ++i) many.insert(many.end(), one.begin(), one.end());
                     write_bytes(t.data("KAT.DAT"), many);
                   },
                   {{"KAT.DAT", "в файле 21 запись, а программа открывает не больше 20"}}},
        DamageCase{"GarbageGradeScale",
                   [](DataCheck& t) { write_bytes(t.data("OC.DAT"), Bytes(23, 0x55)); },
                   {{"OC.DAT", "последняя запись обрезана до 7 байт"},
                    {"OC.DAT", "у записей 1, 2 неизвестная отметка"},
                    {"OC.DAT", "не прочитано ни одной оценки: стандартная шкала не поставлена"}}},
        DamageCase{"GradeScaleAgainstItsRules",
                   [](DataCheck& t) {
                     t.with_databases([](app::Databases& d) {
                       ASSERT_TRUE(db::GET_RECORD(d.OC, 2));
                       d.oc_vars.ZC.put(d.OC, records_data::cp("Уд"));
                       ASSERT_TRUE(db::PUTC_RECORD(d.OC));
                     });
                   },
                   {{"OC.DAT", "таблица оценок противоречива: Повторяется оценка Уд"}}},
        DamageCase{"EmptyTopicsFile",
                   [](DataCheck& t) { write_bytes(t.data("QLS.DAT"), {}); },
                   {{"KAT.DAT", "у предметов \"Математика\" есть темы, которых нет в QLS.DAT (коды 1, 2)"}}},
        DamageCase{"TopicDeleted",
                   [](DataCheck& t) {
                     t.patch("QLS.DAT", static_cast<std::size_t>(fs::file_size(t.data("QLS.DAT")) / 2), 1);
                   },
                   {{"KAT.DAT", "у предметов \"Математика\" остались удалённые темы (коды 2)"}}},
        DamageCase{"TooManyTopics",
                   [](DataCheck& t) {
                     t.with_databases([](app::Databases& d) {
                       ASSERT_TRUE(db::GET_RECORD(d.KAT, 1));
                       d.kat_vars.KKT.put(d.KAT, 12);
                       ASSERT_TRUE(db::PUTC_RECORD(d.KAT));
                     });
                   },
                   {{"KAT.DAT", "у предметов \"Математика\" (12) записано больше 10 тем"}}},
        DamageCase{
            "SubjectsFileEmpty",
            [](DataCheck& t) { write_bytes(t.data("KAT.DAT"), {}); },
            {{"PERS.DAT", "у студентов ИВАНОВ ИИ, ПЕТРОВ ПП (записи 1, 2) нет их предмета в KAT.DAT"}}},
        DamageCase{"ProtocolWithoutStudent",
                   [](DataCheck& t) { write_text(t.data("0009-01.PRT"), "x\r\n"); },
                   {{"*.PRT", "протоколы 0009-01.PRT: их студентов нет в PERS.DAT"}}},
        DamageCase{"ProtocolOfATopicNeitherInTheSubjectNorInTheResults",
                   [](DataCheck& t) { write_text(t.data("0002-05.prt"), "x\r\n"); },
                   {{"*.PRT",
                     "протоколы 0002-05.prt: их темы нет ни среди тем предмета студента, ни среди "
                     "его результатов"}}},
        DamageCase{"ProtocolOfAResultFromASubjectHeHadBeforeIsSound",
                   [](DataCheck& t) {
                     t.with_databases([](app::Databases& d) {
                       ASSERT_TRUE(db::GET_RECORD(d.PERS, 1));
                       d.pers_vars.PTC[1].put(d.PERS, 5);
                       d.pers_vars.PTR[1].put(d.PERS, 70);
                       ASSERT_TRUE(db::PUTC_RECORD(d.PERS));
                     });
                     write_text(t.data("0001-05.PRT"), "x\r\n");
                   },
                   {}},
        DamageCase{"JournalLeftWithAWrite",
                   [](DataCheck& t) { write_text(t.data("PERS.JRN"), "ZJR1...."); },
                   {{"PERS.JRN", "в журнале осталась незаконченная запись файла PERS.DAT (8 байт)"}}},
        DamageCase{"JournalWithoutItsFile",
                   [](DataCheck& t) { write_text(t.data("OLD.JRN"), ""); },
                   {{"OLD.JRN", "журнал файла OLD.DAT, которого нет"}}},
        DamageCase{"JournalEntriesSetAside",
                   [](DataCheck& t) { write_text(t.data("KAT.JRX"), "ZJR2...."); },
                   {{"KAT.JRX", "отложенные записи журнала, сделанные не для KAT.DAT"}}},
        DamageCase{"DeletionCutShort",
                   [](DataCheck& t) { write_text(t.data("DELETE.FLG"), "1\r\n"); },
                   {{"DELETE.FLG", "удаление предмета или студентов прервано на полпути"}}},
        DamageCase{"StudentsFileIsADirectory",
                   [](DataCheck& t) {
                     fs::remove(t.data("PERS.DAT"));
                     fs::create_directory(t.data("PERS.DAT"));
                   },
                   {{"PERS.DAT", "файл не читается"}}},
        DamageCase{"StudentsFileIsALink",
                   [](DataCheck& t) {
                     fs::rename(t.data("PERS.DAT"), t.data("elsewhere"));
                     fs::create_symlink(t.data("elsewhere"), t.data("PERS.DAT"));
                   },
                   {{"PERS.DAT", "это не обычный файл, а ссылка, устройство или канал"}}},
        DamageCase{"JournalIsALink",
                   [](DataCheck& t) {
                     fs::remove(t.data("KAT.JRN"));
                     fs::create_symlink(t.data("0001-01.PRT"), t.data("KAT.JRN"));
                   },
                   {{"KAT.JRN", "это не обычный файл, а ссылка, устройство или канал"}}},
        DamageCase{"EmptyForm",
                   [](DataCheck& t) { write_bytes(t.program("ED_hP2.TBL"), {}); },
                   {{"ED_hP2.TBL", "файл формы испорчен: пустой файл формы", true}}},
        DamageCase{"FormMissing",
                   [](DataCheck& t) { fs::remove(t.program("ed-prtvd.TBL")); },
                   {{"ed-prtvd.TBL", "файла формы нет в каталоге программы", true}}},
        DamageCase{"DescriptorCut",
                   [](DataCheck& t) { fs::resize_file(t.program("KAT.DEF"), 30); },
                   {{"KAT.DEF", "описатель в каталоге программы испорчен или не подходит к ней", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
