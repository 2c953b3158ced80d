// The current subject: blank, loaded and saved with its topics (GET_KAT, PUT_KAT,
// CLEAR_KAT), topics assigned and removed with their refusals, and the weight sums.
#include <gtest/gtest.h>

#include "app/records/subjects/subject_load.h"
#include "app/records/subjects/subject_topics.h"
#include "app/records/subjects/subject_weights.h"
#include "support/fatal.h"
#include "tests/app/records/subjects/subjects_fixture.h"
#include "ui/boxes.h"
#include "ui/form.h"
#include "ui/form_editor.h"
#include "ui/list_template.h"

namespace {

using app::TopicRefusal;

class Subjects : public app_test::SubjectsTest {};

TEST_F(Subjects, ANewSubjectHasWeightsOneAndNothingElse) {
  d_.kat_vars.KZN[0].put(d_.KAT, cp("старый"));  // whatever the buffer held
  const int n = add_subject("Физика");
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(s_.recalculation) << "a new subject has no students to recompute";
  read_subject(n);
  const app::KatVars& k = d_.kat_vars;
  EXPECT_EQ(k.KVE.get(d_.KAT), 1);
  EXPECT_EQ(k.KVZ.get(d_.KAT), 1);
  EXPECT_EQ(k.KKT.get(d_.KAT), 0);
  EXPECT_EQ(k.KNP.get(d_.KAT), 0);
  EXPECT_EQ(k.KZN[0].get(d_.KAT), "");
  app::GET_KAT(n, app::kLoadSubject);
  EXPECT_EQ(d_.TMK.NUMRECL, 0);
  EXPECT_EQ(records_.subject_load.exam_weight, 1);
  EXPECT_FALSE(records_.subject_load.changed);
}

TEST_F(Subjects, TopicsAreAssignedWithWeightOneAndTheirQuestionsAndSavedInTheirSlots) {
  const int algebra = add_topic("Алгебра  ", 25), geometry = add_topic("Геометрия", 12);
  const int n = add_subject("Математика");
  app::GET_KAT(n, app::kLoadSubject);
  EXPECT_EQ(app::assign_topic(topic_position(geometry)).refusal, TopicRefusal::none);
  const app::TopicAssignment a = app::assign_topic(topic_position(algebra));
  EXPECT_EQ(a.refusal, TopicRefusal::none);
  EXPECT_EQ(utf8(a.name), "Алгебра");
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 2);
  // TMK keeps the topics' order, through its codifier.
  EXPECT_EQ(assigned_names(), (std::vector<std::string>{"Алгебра", "Геометрия"}));

  // The same topic again: told by name, TMK unchanged.
  const app::TopicAssignment again = app::assign_topic(topic_position(algebra));
  EXPECT_EQ(again.refusal, TopicRefusal::duplicate);
  EXPECT_EQ(utf8(app::refusal_text(again)), "Тема Алгебра уже есть");
  EXPECT_EQ(d_.TMK.NUMRECL, 2);

  int p = n;
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  read_subject(p);
  const app::KatVars& k = d_.kat_vars;
  EXPECT_EQ(k.KKT.get(d_.KAT), 2);
  EXPECT_EQ(k.KTC[0].get(d_.KAT), algebra);
  EXPECT_EQ(k.KTH[0].get(d_.KAT), 1);
  EXPECT_EQ(k.KTQ[0].get(d_.KAT), 25);
  EXPECT_EQ(k.KTC[1].get(d_.KAT), geometry);
  EXPECT_EQ(k.KTQ[1].get(d_.KAT), 12);

  // Reloaded: the same topics; one removed, the slot above the count keeps what it held.
  app::GET_KAT(p, app::kLoadSubject);
  EXPECT_EQ(assigned_names(), (std::vector<std::string>{"Алгебра", "Геометрия"}));
  EXPECT_FALSE(app::remove_topic(3));
  ASSERT_TRUE(app::remove_topic(1));
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 1);
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  read_subject(p);
  EXPECT_EQ(k.KKT.get(d_.KAT), 1);
  EXPECT_EQ(k.KTC[0].get(d_.KAT), geometry);
  EXPECT_EQ(k.KTC[1].get(d_.KAT), geometry);
}

TEST_F(Subjects, TheEleventhTopicAndAnEmptyTopicsListAreRefused) {
  add_subject("Пустой");
  app::GET_KAT(1, app::kLoadSubject);
  EXPECT_EQ(app::assign_topic(1).refusal, TopicRefusal::no_topics);
  EXPECT_EQ(app::refusal_text(app::assign_topic(1)), "") << "only a beep";
  for (int i = 0; i < 11; ++i) add_topic("Тема " + std::to_string(10 + i));
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(app::assign_topic(i).refusal, TopicRefusal::none) << i;
  const app::TopicAssignment eleventh = app::assign_topic(11);
  EXPECT_EQ(eleventh.refusal, TopicRefusal::full);
  EXPECT_EQ(utf8(app::refusal_text(eleventh)), "Нельзя больше тем для этого предмета");
  EXPECT_EQ(d_.TMK.NUMRECL, 10);
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 10);
}

TEST_F(Subjects, ATopicGoneFromTheTopicsListLeavesItsSubjectAtTheNextLoad) {
  const int a = add_topic("Алгебра"), b = add_topic("Биология"), c = add_topic("Химия");
  const int n = add_subject("Естествознание");
  app::GET_KAT(n, app::kLoadSubject);
  for (int code : {a, b, c}) app::assign_topic(topic_position(code));
  int p = n;
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  app::CLEAR_KAT();
  ASSERT_TRUE(db::DELETE_RECORD(d_.QLS, topic_position(b)));
  EXPECT_FALSE(s_.recalculation);

  app::GET_KAT(p, app::kLoadSubject);
  EXPECT_EQ(assigned_names(), (std::vector<std::string>{"Алгебра", "Химия"}));
  EXPECT_TRUE(s_.recalculation);
  read_subject(p);  // rewritten at once
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 2);
  EXPECT_EQ(d_.kat_vars.KTC[0].get(d_.KAT), a);
  EXPECT_EQ(d_.kat_vars.KTC[1].get(d_.KAT), c);

  // Loaded again, nothing is missing: no rewrite, no recalculation.
  s_.recalculation = false;
  app::GET_KAT(p, app::kLoadSubject);
  EXPECT_EQ(d_.TMK.NUMRECL, 2);
  EXPECT_FALSE(s_.recalculation);
}

TEST_F(Subjects, CreditsInUseAreRecountedFromTheNamesOnEverySave) {
  const int n = add_subject("Физика");
  app::GET_KAT(n, app::kLoadSubject);
  const app::KatVars& k = d_.kat_vars;
  k.KZN[1].put(d_.KAT, cp("Лабораторные   "));
  k.KZN[3].put(d_.KAT, cp("Реферат"));
  k.KZN[4].put(d_.KAT, "               ");  // a name typed away: blanks only
  int p = n;
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  read_subject(p);
  EXPECT_EQ(k.KNP.get(d_.KAT), 2);
  k.KZN[1].put(d_.KAT, "");
  k.KNP.put(d_.KAT, 5);  // whatever was stored is not trusted
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  read_subject(p);
  EXPECT_EQ(k.KNP.get(d_.KAT), 1);
}

// Saving an existing subject asks for the recalculation when its card reported a change
// or its part weights differ from those loaded; an appended one never does.
TEST_F(Subjects, ASaveAsksForTheRecalculationOnlyWhenTheSubjectChanged) {
  const struct {
    const char* what;
    bool changed;
    int exam_weight, credit_weight;
    bool recalculation;
  } cases[] = {
      {"nothing", false, 1, 1, false},
      {"a table reported a change", true, 1, 1, true},
      {"the exam weight", false, 3, 1, true},
      {"the credit weight", false, 1, 0, true},
  };
  const int n = add_subject("Физика");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app::GET_KAT(n, app::kLoadSubject);
    s_.recalculation = false;
    records_.subject_load.changed = c.changed;
    d_.kat_vars.KVE.put(d_.KAT, c.exam_weight);
    d_.kat_vars.KVZ.put(d_.KAT, c.credit_weight);
    int p = n;
    ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
    EXPECT_EQ(s_.recalculation, c.recalculation);
    d_.kat_vars.KVE.put(d_.KAT, 1);  // back for the next case
    d_.kat_vars.KVZ.put(d_.KAT, 1);
    records_.subject_load.changed = false;
    ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  }
  records_.subject_load.changed = true;
  app::CLEAR_KAT();
  records_.subject_load.changed = true;
  s_.recalculation = false;
  int p = 0;
  ASSERT_TRUE(app::PUT_KAT(p, app::kAppendSubject));
  EXPECT_FALSE(s_.recalculation);
}

TEST_F(Subjects, ASubjectIsLoadedByItsCodeThroughItsPlaceInTheOrder) {
  add_subject("Физика");
  add_subject("Алгебра");  // code 2, first by name
  app::load_subject_by_code(2);
  EXPECT_EQ(utf8(d_.kat_vars.KN.get(d_.KAT)), "Алгебра");
  app::load_subject_by_code(1);
  EXPECT_EQ(utf8(d_.kat_vars.KN.get(d_.KAT)), "Физика");
  for (std::uint32_t code : {0u, 3u, 500u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(code);
    app::load_subject_by_code(code);
    EXPECT_EQ(d_.kat_vars.KN.get(d_.KAT), "");
    EXPECT_EQ(d_.kat_vars.KVE.get(d_.KAT), 1);
  }
}

TEST_F(Subjects, TheTwentyFirstSubjectIsNotAppended) {
  for (int i = 0; i < app::kMaxSubjects; ++i) add_subject("Предмет " + std::to_string(10 + i));
  app::CLEAR_KAT();
  h.script().expect("БОЛЬШЕ ПРЕДМЕТОВ НЕЛЬЗЯ").press("Enter");
  int p = 0;
  EXPECT_FALSE(app::PUT_KAT(p, app::kAppendSubject));
  EXPECT_EQ(d_.KAT.NUMRECL, app::kMaxSubjects);
  // An existing one is still rewritten.
  app::GET_KAT(3, app::kLoadSubject);
  p = 3;
  EXPECT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
}

// A position outside the subjects, or a record claiming more than 10 topics, ends the
// program with its message; no slot beyond the tenth is read.
TEST_F(Subjects, BadPositionsAndTooManyStoredTopicsAreFatal) {
  add_topic("Алгебра");
  add_subject("Физика");
  app::CLEAR_KAT();
  d_.kat_vars.KN.put(d_.KAT, cp("Испорченный"));
  d_.kat_vars.KKT.put(d_.KAT, 11);
  for (std::size_t i = 0; i < 10; ++i) d_.kat_vars.KTC[i].put(d_.KAT, 1);
  ASSERT_TRUE(db::APPEND_RECORD(d_.KAT));  // as a damaged file would have it
  const int broken = d_.KAT.NOWrecL;

  const struct {
    int position;
    const char* message;
  } cases[] = {
      {3, "ILLEGAL CKAT IN GET_KAT:3"},
      {-1, "ILLEGAL CKAT IN GET_KAT:-1"},
      {broken, "ОШИБКА 1 В КАТЕГОРИИ 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    std::string message;
    try {
      app::GET_KAT(c.position, app::kLoadSubject);
    } catch (const support::ProgramExit& e) {
      message = utf8(e.message);
    }
    EXPECT_EQ(message, c.message);
  }
  // Where the error returns, the damaged subject is left without topics.
  ui::BoxErrorReporter boxes;
  ui::ErrorModeScope silent(ui::ErrorMode::silent);
  app::GET_KAT(broken, app::kLoadSubject);
  EXPECT_TRUE(h.toolkit().error_flag);
  EXPECT_EQ(d_.TMK.NUMRECL, 0);
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 0);
}

TEST_F(Subjects, WeightSumsStayWithin255) {
  for (int i = 0; i < 3; ++i) add_topic("Тема " + std::to_string(i + 1));
  add_subject("Физика");
  app::GET_KAT(1, app::kLoadSubject);
  app::assign_topic(1);
  app::assign_topic(2);
  ASSERT_TRUE(db::GET_CASH(d_.TMK, 1));
  d_.tmk_vars.MKH.put(d_.TMK, 200);
  ASSERT_TRUE(db::PUTC_RECORD(d_.TMK));
  ASSERT_TRUE(db::GET_CASH(d_.TMK, 2));
  d_.tmk_vars.MKH.put(d_.TMK, 54);
  ASSERT_TRUE(db::PUTC_RECORD(d_.TMK));
  EXPECT_EQ(app::topic_weight_sum(), 254);
  EXPECT_EQ(app::topic_weight_sum(1), 54);
  // 255 is still a sum the grades take; one more would wrap.
  ASSERT_EQ(app::assign_topic(3).refusal, TopicRefusal::none);
  EXPECT_EQ(app::topic_weight_sum(), 255);
  ASSERT_TRUE(app::remove_topic(3));
  ASSERT_TRUE(db::GET_CASH(d_.TMK, 2));
  d_.tmk_vars.MKH.put(d_.TMK, 55);
  ASSERT_TRUE(db::PUTC_RECORD(d_.TMK));
  const app::TopicAssignment a = app::assign_topic(3);
  EXPECT_EQ(a.refusal, TopicRefusal::weight_sum);
  EXPECT_EQ(utf8(app::refusal_text(a)), "Сумма весов тем предмета не может быть больше 255");
  EXPECT_EQ(d_.TMK.NUMRECL, 2);

  d_.kat_vars.KZV[0].put(d_.KAT, 100);
  d_.kat_vars.KZV[4].put(d_.KAT, 155);
  EXPECT_EQ(app::credit_weight_sum(), 255);
  EXPECT_EQ(app::credit_weight_sum(4), 100);
}

// Where weights are typed: a credit weight in the credits form and a topic weight in a row
// of the assigned topics that would take its sum past 255 is refused with the warning, not
// stored, and the field is edited again.
TEST_F(Subjects, WeightsThatWouldPassTheirSumAreRefusedWhereTheyAreTyped) {
  add_topic("Алгебра");
  add_topic("Физика");
  add_subject("Математика");
  app::GET_KAT(1, app::kLoadSubject);
  app::assign_topic(1);
  app::assign_topic(2);
  db::TBL credits, topics;
  ASSERT_TRUE(ui::LOAD_TBL(credits, "ED-hkz"));
  ASSERT_TRUE(ui::LIST_TBL(topics, cp(" 25~SN                     #MKH $MKQ")));
  std::uint16_t key = 0;
  bool changed = false;
  {
    app::WeightChecks checks(credits, topics);
    // Credits: weight 1, name, maximum, then weight 2.
    h.script().type("200").press("Enter").press("Enter").press("Enter").type("100").press("Enter");
    h.script().expect("Сумма весов зачетов не может быть больше 255").press("Enter");
    h.script().type("55").press("Esc");
    ui::EDIT_TBL(credits, {}, 3, 52, key, changed);
    EXPECT_EQ(d_.kat_vars.KZV[0].get(d_.KAT), 200);
    EXPECT_EQ(d_.kat_vars.KZV[1].get(d_.KAT), 55);

    // The second topic's row: the other weighs 1, so 255 is refused and 254 taken.
    ASSERT_TRUE(db::GET_CASH(d_.TMK, 2));
    h.script()
        .type("255")
        .press("Enter")
        .expect("Сумма весов тем предмета не может быть больше 255")
        .press("Enter");
    h.script().type("254").press("Up");
    ui::EDIT_TBL(topics, {}, 2, 2, key, changed);
    EXPECT_EQ(key, 72);
    EXPECT_EQ(d_.tmk_vars.MKH.get(d_.TMK), 254);
  }
  EXPECT_FALSE(credits.accept_value) << "the checks end with their scope";
  EXPECT_FALSE(topics.accept_value);
  ui::FREE_TBL(credits);
  ui::FREE_TBL(topics);
}

}  // namespace
