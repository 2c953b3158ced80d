#include "app/testing/judge.h"

#include <span>
#include <utility>

#include "app/testing/scoring.h"
#include "platform/cp866.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/sound.h"

namespace app {
namespace {

constexpr std::uint8_t kFeedbackRow = 3;

void book(TestState& t, Points points, std::string mark) {
  t.score += points;
  t.answered = t.k;
  t.outcome_mark = std::move(mark);
}

}  // namespace

std::string RESULT_TEXT(TestState& t) {
  const int percent = result_percent(t.score, t.answered);
  t.result = static_cast<std::int16_t>(percent);
  return result_text(percent);
}

std::optional<Feedback> JUDGE_RIGHT(TestState& t) {
  book(t, Points::whole(1), "+");
  if (!t.feedback) return std::nullopt;
  return Feedback{FeedbackSound::done, t.colours.right, std::string("Ответ правильный/"_cp) + RESULT_TEXT(t)};
}

std::optional<Feedback> JUDGE_WRONG(TestState& t, const QuestionReader& question) {
  book(t, {}, "-");
  if (!t.feedback) return std::nullopt;
  Feedback f{FeedbackSound::low, t.colours.wrong, std::string("Ответ неправильный ! "_cp) + RESULT_TEXT(t)};
  f.correct_marked = SHOW_CORRECT_ANSWERS(t, question, f.message);
  return f;
}

std::optional<Feedback> JUDGE_INCOMPLETE(TestState& t, const QuestionReader& question, int a, int b) {
  const Outcome outcome{Verdict::incomplete, a, b};
  book(t, outcome.points(), outcome.mark());
  Feedback f{FeedbackSound::tone, t.colours.incomplete,
             std::string("Ответ неполный :"_cp) + support::LONG_STR(a) + std::string(" из "_cp) +
                 support::LONG_STR(b) + ". " + RESULT_TEXT(t)};
  if (!t.feedback) return std::nullopt;
  f.correct_marked = SHOW_CORRECT_ANSWERS(t, question, f.message);
  return f;
}

std::optional<Feedback> JUDGE_CHOICE(TestState& t, const QuestionReader& question) {
  const QuestionLayout& q = question.layout();
  const auto v = static_cast<std::size_t>(q.variants);
  const Outcome o =
      judge_choice(std::span<const bool>(t.marks.data(), v), std::span<const bool>(q.correct.data() + 1, v));
  switch (o.verdict) {
    case Verdict::right: return JUDGE_RIGHT(t);
    case Verdict::wrong: return JUDGE_WRONG(t, question);
    case Verdict::incomplete: return JUDGE_INCOMPLETE(t, question, o.a, o.b);
  }
  return std::nullopt;
}

std::optional<Feedback> JUDGE_TYPED(TestState& t, const QuestionReader& question, std::string_view answer) {
  return typed_answer_right(answer, t.correct_answer) ? JUDGE_RIGHT(t) : JUDGE_WRONG(t, question);
}

bool SHOW_CORRECT_ANSWERS(const TestState& t, const QuestionReader& question, std::string& message) {
  if (question.proof_reading() || (!t.trial() && t.weighted)) return false;
  if (t.typed) {
    message += std::string("/Правильный ответ: \""_cp) + t.correct_answer + "\"";
    return false;
  }
  message += std::string("/Правильные ответы помечены \"+\""_cp);
  return true;
}

bool TELL_FEEDBACK(const Feedback& f) {
  switch (f.sound) {
    case FeedbackSound::done: ui::BEEP_DONE(); break;
    case FeedbackSound::low: ui::BEEP_LOW(); break;
    case FeedbackSound::tone: ui::TONE(100, 200); break;
  }
  ui::MESSAGE_BOX(kFeedbackRow, 0, f.colour, "", f.message);
  std::uint8_t ch = 0, key = 0;
  bool extended = false;
  ui::GET_KEY(ch, key, extended);
  return key == 0 && !extended;
}

bool MINIMUM_OUT_OF_REACH(const TestState& t) { return minimum_out_of_reach(t.score, t.k, t.n, t.minimum); }

bool CONFIRM_STOP() { return ui::ASK_YES_NO("Вы хотите прекратить ответ ? "_cp, false); }

}  // namespace app
