// The subject card on the headless harness: its four tables, their keys and the save rules.
#include <gtest/gtest.h>

#include "app/records/subjects/subject_card.h"
#include "app/records/subjects/subject_topics.h"
#include "tests/app/records/subjects/subjects_fixture.h"

namespace {

constexpr const char* kSaveQuestion = "Данные изменены. Записывать их";

class SubjectCard : public app_test::SubjectScreensTest {
 protected:
  int open(int position, app::SubjectCardMode mode) {
    app::subject_card(position, mode);
    return position;
  }
  // A subject with the named topics assigned (weight 1 each), saved; returns its position.
  int subject_with(const std::string& name, const std::vector<int>& topic_codes) {
    const int n = add_subject(name);
    app::GET_KAT(n, app::kLoadSubject);
    for (int code : topic_codes) app::assign_topic(topic_position(code));
    int p = n;
    EXPECT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
    return p;
  }
};

// A teacher's whole round: a new subject named, two topics assigned (the cursor moving on),
// the second one's weight typed, a credit given, and F2.
TEST_F(SubjectCard, ANewSubjectGetsItsTopicsWeightsAndCredits) {
  add_topic("Алгебра", 25);
  add_topic("Геометрия", 12);
  add_topic("Тригонометрия", 7);
  auto& s = h.script();
  s.expect_at(24, 1, "Tab - переключение таблиц; PgUp,PgDn - листание.")
      .expect_at(12, 5, "Возможные темы :3")
      .expect_at(12, 41, "Назначенные темы :0")
      .expect("Зачеты :0")
      .expect_at(25, 1, "1Помощь 2Запись  3ЗапНов  4        5        6        7Восстан 8Очистка 9Выход");
  s.type("Физика").press("Tab");  // table 2
  s.press("Enter").expect_at(12, 41, "Назначенные темы :1").press("Enter");
  s.press("Tab").expect_at(25, 45, "6Удалить").press("Down").type("4").press("Tab");  // table 3, then 4
  s.press("Tab").press("Tab").press("Tab").press("Tab");                              // round to table 4
  s.type("2").press("Enter").type("Контрольная").press("Enter").type("50").press("Tab");
  s.expect("Зачеты :1").press("F2");
  EXPECT_EQ(open(0, app::kNewSubjectCard), 1);

  read_subject(1);
  const app::KatVars& k = d_.kat_vars;
  EXPECT_EQ(subject_text(k.KN), "Физика");
  EXPECT_EQ(k.KKT.get(d_.KAT), 2);
  EXPECT_EQ(k.KTQ[0].get(d_.KAT), 25);
  EXPECT_EQ(k.KTH[0].get(d_.KAT), 1);
  EXPECT_EQ(k.KTQ[1].get(d_.KAT), 12);
  EXPECT_EQ(k.KTH[1].get(d_.KAT), 4);
  EXPECT_EQ(k.KZV[0].get(d_.KAT), 2);
  EXPECT_EQ(subject_text(k.KZN[0]), "Контрольная");
  EXPECT_EQ(k.KZM[0].get(d_.KAT), 50);
  EXPECT_EQ(k.KNP.get(d_.KAT), 1);
  EXPECT_EQ(k.KVE.get(d_.KAT), 1);
  EXPECT_EQ(k.KVZ.get(d_.KAT), 1);
}

// Enter on a topic already there warns and changes nothing; F6 removes the topic under the
// cursor and keeps the cursor's line; the card's own refusals beep or warn.
TEST_F(SubjectCard, TopicsAreAssignedOnceAndRemovedInTheCard) {
  const int algebra = add_topic("Алгебра");
  add_topic("Геометрия");
  const int p = subject_with("Физика", {algebra});
  auto& s = h.script();
  s.press("Tab").press("Enter").expect("Тема Алгебра уже есть").press("Enter");
  s.expect_at(12, 41, "Назначенные темы :1").press("Down").press("Enter");
  s.expect_at(12, 41, "Назначенные темы :2").press("Tab").press("F6");
  s.expect_at(12, 41, "Назначенные темы :1").press("F6");
  s.expect_at(12, 41, "Назначенные темы :0").press("F6");  // nothing left: a beep
  s.press("F2");
  open(p, app::kExistingSubjectCard);
  read_subject(p);
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 0);
  EXPECT_EQ(h.speaker().played.size(), 2u) << "the warning, then F6 on the empty list";
}

TEST_F(SubjectCard, F3IsRefusedWithTwentySubjectsEvenOnAnExistingOne) {
  for (int i = 0; i < app::kMaxSubjects; ++i) add_subject("Предмет " + std::to_string(10 + i));
  h.script().press("F3").expect("НЕЛЬЗЯ БОЛЬШЕ КАТЕГОРИЙ").press("Enter").press("Esc");
  EXPECT_EQ(open(5, app::kExistingSubjectCard), 5);
  EXPECT_EQ(d_.KAT.NUMRECL, app::kMaxSubjects);
}

// F3 saves the subject shown and goes on with a blank card, which F2 appends.
TEST_F(SubjectCard, F3SavesAndGoesOnWithABlankCard) {
  add_subject("Алгебра");
  auto& s = h.script();
  s.type("Физика").press("F3").expect_absent("Физика").expect_absent("Алгебра").type("Химия").press("F2");
  const int p = open(1, app::kExistingSubjectCard);
  ASSERT_EQ(d_.KAT.NUMRECL, 2);
  EXPECT_EQ(p, 2);
  read_subject(p);
  EXPECT_EQ(subject_text(d_.kat_vars.KN), "Химия");
  read_subject(1);
  EXPECT_EQ(subject_text(d_.kat_vars.KN), "Физика");
}

// PgUp and PgDn lead to the neighbouring subjects and are no keys of the card where there is
// none: on the first and on the last subject they do nothing.
TEST_F(SubjectCard, PgUpAndPgDnOnlyWhereTheyLeadSomewhere) {
  add_subject("Алгебра");
  add_subject("Биология");
  auto& s = h.script();
  s.expect("Алгебра").press("PgUp").expect("Алгебра").press("PgDn").expect("Биология");
  s.press("PgDn").expect("Биология").press("PgUp").expect("Алгебра").press("PgDn").press("Esc");
  EXPECT_EQ(open(1, app::kExistingSubjectCard), 2);
}

TEST_F(SubjectCard, LeavingAChangedCardAsksWhetherToSave) {
  const struct {
    const char* name;
    std::vector<const char*> answer;
    bool saved;
  } cases[] = {
      {"yes", {"Enter"}, true},
      {"no", {"Right", "Enter"}, false},
      {"back to the card, then leave without saving", {"Esc", "Esc", "Right", "Enter"}, false},
  };
  add_subject("Физика");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int p = 1;
    app::GET_KAT(1, app::kLoadSubject);
    d_.kat_vars.KN.put(d_.KAT, cp("Физика"));
    ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
    h.script().type("Химия").press("Esc").expect(kSaveQuestion);
    for (const char* k : c.answer) h.script().press(k);
    open(1, app::kExistingSubjectCard);
    read_subject(1);
    EXPECT_EQ(subject_text(d_.kat_vars.KN), c.saved ? "Химия" : "Физика");
  }
  h.script().press("F9");  // unchanged: no question
  open(1, app::kExistingSubjectCard);
}

// F7 drops unsaved edits; F8 blanks the subject, which then counts as changed.
TEST_F(SubjectCard, F7ReloadsAndF8Blanks) {
  const int algebra = add_topic("Алгебра");
  const int p = subject_with("Физика", {algebra});
  auto& s = h.script();
  s.type("Химия").press("F7").expect("Физика").expect_absent("Химия");
  s.press("F8").expect_absent("Физика").expect_at(12, 41, "Назначенные темы :0");
  s.press("Esc").expect(kSaveQuestion).press("Enter");
  open(p, app::kExistingSubjectCard);
  read_subject(p);
  EXPECT_EQ(d_.kat_vars.KN.get(d_.KAT), "");
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 0);
  EXPECT_TRUE(s_.recalculation);
}

// A change in any table, a credit's name alone included, makes the save ask for the
// recalculation; an unchanged save does not.
TEST_F(SubjectCard, ChangingOnlyACreditNameAsksForTheRecalculation) {
  add_subject("Физика");
  h.script().press("F2");
  open(1, app::kExistingSubjectCard);
  EXPECT_FALSE(s_.recalculation);
  h.script().press("Shift-Tab").press("Enter").type("Реферат").press("F2");
  open(1, app::kExistingSubjectCard);
  EXPECT_TRUE(s_.recalculation);
  read_subject(1);
  EXPECT_EQ(d_.kat_vars.KNP.get(d_.KAT), 1);
}

TEST_F(SubjectCard, AWeightThatWouldPassTheSumIsRefusedOnTheCard) {
  const int algebra = add_topic("Алгебра"), geometry = add_topic("Геометрия");
  const int p = subject_with("Физика", {algebra, geometry});
  auto& s = h.script();
  s.press("Tab").press("Tab").type("255").press("F2");
  s.expect("Сумма весов тем предмета не может быть больше 255").press("Enter");
  s.type("254").press("F2");
  open(p, app::kExistingSubjectCard);
  read_subject(p);
  EXPECT_EQ(d_.kat_vars.KTH[0].get(d_.KAT), 254);
  EXPECT_EQ(d_.kat_vars.KTH[1].get(d_.KAT), 1);
}

}  // namespace
