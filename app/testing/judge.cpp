#include "app/testing/judge.h"

#include <span>

#include "app/testing/question_reader.h"
#include "app/testing/question_screen.h"
#include "app/testing/scoring.h"
#include "platform/cp866.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/sound.h"

namespace app {
namespace {

constexpr std::uint8_t kFeedbackRow = 3;

// The box and its wait; true when the wait ended with key 0.
bool feedback_box(std::uint8_t colour, std::string_view message) {
  ui::MESSAGE_BOX(kFeedbackRow, 0, colour, "", message);
  std::uint8_t ch = 0, key = 0;
  bool extended = false;
  ui::GET_KEY(ch, key, extended);
  return key == 0 && !extended;
}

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

bool JUDGE_RIGHT(TestState& t) {
  book(t, Points::whole(1), "+");
  if (!t.feedback) return false;
  ui::BEEP_DONE();
  return feedback_box(t.colours.right, std::string("Ответ правильный/"_cp) + RESULT_TEXT(t));
}

bool JUDGE_WRONG(TestState& t) {
  book(t, {}, "-");
  if (!t.feedback) return false;
  std::string message = std::string("Ответ неправильный ! "_cp) + RESULT_TEXT(t);
  SHOW_CORRECT_ANSWERS(t, message);
  ui::BEEP_LOW();
  return feedback_box(t.colours.wrong, message);
}

bool JUDGE_INCOMPLETE(TestState& t, int a, int b) {
  const Outcome outcome{Verdict::incomplete, a, b};
  book(t, outcome.points(), outcome.mark());
  std::string message = std::string("Ответ неполный :"_cp) + support::LONG_STR(a) + std::string(" из "_cp) +
                        support::LONG_STR(b) + ". " + RESULT_TEXT(t);
  if (!t.feedback) return false;
  ui::TONE(100, 200);
  SHOW_CORRECT_ANSWERS(t, message);
  return feedback_box(t.colours.incomplete, message);
}

bool JUDGE_CHOICE(TestState& t) {
  const QuestionReader& r = question_reader();
  const auto v = static_cast<std::size_t>(r.variant_count);
  const Outcome o =
      judge_choice(std::span<const bool>(t.marks.data(), v), std::span<const bool>(r.correct.data() + 1, v));
  switch (o.verdict) {
    case Verdict::right: return JUDGE_RIGHT(t);
    case Verdict::wrong: return JUDGE_WRONG(t);
    case Verdict::incomplete: return JUDGE_INCOMPLETE(t, o.a, o.b);
  }
  return false;
}

bool JUDGE_TYPED(TestState& t, std::string_view answer) {
  return typed_answer_right(answer, t.correct_answer) ? JUDGE_RIGHT(t) : JUDGE_WRONG(t);
}

void SHOW_CORRECT_ANSWERS(TestState& t, std::string& message) {
  QuestionReader& r = question_reader();
  if (r.proof_reading || (!t.trial() && t.weighted)) return;
  if (t.typed) {
    message += std::string("/Правильный ответ: \""_cp) + t.correct_answer + "\"";
    return;
  }
  for (int v = 1; v <= r.variant_count; ++v) {
    if (!r.correct[static_cast<std::size_t>(v)]) continue;
    const int line = r.variant_start[static_cast<std::size_t>(v)];
    std::string text(r.line(line));
    if (text.size() > 1) text[1] = '+';
    r.lines.set(line, text);
  }
  draw_question(t.colours, std::span<bool>(t.marks.data(), static_cast<std::size_t>(r.variant_count)), 0);
  message += std::string("/Правильные ответы помечены \"+\""_cp);
}

bool MINIMUM_OUT_OF_REACH(const TestState& t) { return minimum_out_of_reach(t.score, t.k, t.n, t.minimum); }

bool CONFIRM_STOP() { return ui::ASK_YES_NO("Вы хотите прекратить ответ ? "_cp, false); }

}  // namespace app
