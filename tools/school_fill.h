// A school at size, for the benchmarks and for trying the program on it: topics with their
// question files installed as the topics list installs them, subjects of ten topics and a
// credit each, and students spread over the subjects with a result and its date on every
// topic of their subject and a credit score, written by the program's own engine into the
// application's databases as the cards store them. The grades are left to the recalculation.
// Header-only, so that the benchmarks take it without a library.
#pragma once

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/databases.h"
#include "app/records/students/person_names.h"
#include "app/testing/topic_check.h"
#include "app/testing/topic_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"
#include "tools/syllable_surname.h"

namespace tools {

struct SchoolSize {
  int students = 16380;
  int topics = 99;
  int subjects = 20;
};

inline constexpr int kSchoolTopicsPerSubject = 10;


// The school written into the open databases of data_dir (UTF-8, ending in "/"); the same
// size gives the same school. A fault of the engine or of a question file throws.
inline void fill_school(app::Databases& d, const std::string& data_dir, const SchoolSize& size) {
  static const std::string_view kFirstNames[] = {"Иван"_cp, "Анна"_cp,  "Петр"_cp, "Мария"_cp,
                                                 "Олег"_cp, "Елена"_cp, "Юрий"_cp, "Ольга"_cp};
  static const std::string_view kPatronymics[] = {"Иванович"_cp, "Петровна"_cp, "Сергеевич"_cp,
                                                  "Олеговна"_cp};
  const auto need = [](bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
  };
  for (int t = 1; t <= size.topics; ++t) {
    const std::string file = "T" + std::to_string(t);
    std::ofstream(data_dir + file + ".que", std::ios::binary)
        << std::string("Тема "_cp) << t << "\r\n# 2 + " << t << " = ?\r\n- " << t << "\r\n+ " << t + 2
        << "\r\n- " << t + 3 << "\r\n";
    db::CLEAR_RECORD(d.QLS);
    d.qls_vars.SN.put(d.QLS, std::string("Тема "_cp) + std::to_string(t));
    d.qls_vars.SFN.put(d.QLS, file);
    d.qls_vars.SMP.put(d.QLS, 50);
    app::TopicRecord record(d.QLS, d.qls_vars);
    need(app::CHECK_TOPIC_FILE(record), "a question file did not check");
    need(db::APPEND_RECORD(d.QLS), "a topic was not written");
  }
  const app::KatVars& k = d.kat_vars;
  for (int s = 0; s < size.subjects; ++s) {
    db::CLEAR_RECORD(d.KAT);
    k.KN.put(d.KAT, std::string("Предмет "_cp) + std::to_string(s + 1));
    k.KKT.put(d.KAT, kSchoolTopicsPerSubject);
    for (int i = 0; i < kSchoolTopicsPerSubject; ++i) {
      k.KTC[i].put(d.KAT, (s * 5 + i) % size.topics + 1);
      k.KTH[i].put(d.KAT, 1 + i % 3);
      k.KTQ[i].put(d.KAT, 1);
    }
    k.KZN[0].put(d.KAT, "Контрольная"_cp);
    k.KZM[0].put(d.KAT, 20);
    k.KZV[0].put(d.KAT, 1);
    k.KNP.put(d.KAT, 1);
    k.KVE.put(d.KAT, 2);
    k.KVZ.put(d.KAT, 1);
    need(db::APPEND_RECORD(d.KAT), "a subject was not written");
  }
  const app::PersVars& v = d.pers_vars;
  std::mt19937 rng(20270104);
  constexpr int kDay = (2026 - 1900) * 512 + 12 * 32 + 1;  // 01.12.2026, then the days after it
  for (int n = 0; n < size.students; ++n) {
    const int s = n % size.subjects;
    const app::PersonName name = app::normalised_name(
        syllable_surname(rng), std::string(kFirstNames[rng() % 8]), std::string(kPatronymics[rng() % 4]));
    db::CLEAR_RECORD(d.PERS);
    v.P3.put(d.PERS, name.surname);
    v.P4.put(d.PERS, name.first_name);
    v.P5.put(d.PERS, name.patronymic);
    v.P6.put(d.PERS, name.initials);
    v.PCK.put(d.PERS, s + 1);
    for (int i = 0; i < kSchoolTopicsPerSubject; ++i) {
      v.PTC[i].put(d.PERS, (s * 5 + i) % size.topics + 1);
      v.PTR[i].put(d.PERS, 30 + static_cast<int>(rng() % 71));
      v.PTD[i].put(d.PERS, kDay + i);
    }
    v.PS.put(d.PERS, kSchoolTopicsPerSubject);
    v.PZ[0].put(d.PERS, static_cast<int>(rng() % 21));
    need(db::APPEND_RECORD(d.PERS), "a student was not written");
  }
}

}  // namespace tools
