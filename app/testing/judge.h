// Judging one answer of the test under way: its points go into the score and its mark is kept
// for the protocol. With feedback on, what the student is told comes back as a Feedback: the
// test's screen draws the question again where its correct variants are to be shown, then
// TELL_FEEDBACK sounds it and shows it in a box that waits for a key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/testing/exam_state.h"
#include "app/testing/question_reader.h"

namespace app {

// The sound of the feedback: the "done" beep, the low beep, a tone of 100 Hz for 200 ms.
enum class FeedbackSound : std::uint8_t { done, low, tone };

// What the student is told of one answer.
struct Feedback {
  FeedbackSound sound = FeedbackSound::done;
  std::uint8_t colour = 0;
  std::string message;
  // A choice question's correct variants are shown: marked "+" and the question drawn again,
  // with the student's marks, before the box.
  bool correct_marked = false;
};

// RESULT_TEXT: the per cent of the score over the questions answered, stored in the
// state's result; "Результат: " + per cent + "%".
std::string RESULT_TEXT(TestState& t);

// Each books one outcome and, with feedback on, gives what to tell; `question` is the reader
// of the question asked, the correct answers shown as SHOW_CORRECT_ANSWERS allows.
// Right: + 1, mark "+"; the "done" beep and "Ответ правильный/" + result.
std::optional<Feedback> JUDGE_RIGHT(TestState& t);
// Wrong: mark "-"; "Ответ неправильный ! " + result, the correct answers where allowed, the
// low beep.
std::optional<Feedback> JUDGE_WRONG(TestState& t, const QuestionReader& question);
// Incomplete: + a / b, mark a + "/" + b; a tone of 100 Hz, "Ответ неполный :" + a + " из " +
// b + ". " + result, the correct answers where allowed.
std::optional<Feedback> JUDGE_INCOMPLETE(TestState& t, const QuestionReader& question, int a, int b);
// A choice question by the marks of the state against the question's correct variants; a
// typed one by the answer as judged.
std::optional<Feedback> JUDGE_CHOICE(TestState& t, const QuestionReader& question);
std::optional<Feedback> JUDGE_TYPED(TestState& t, const QuestionReader& question, std::string_view answer);

// SHOW_CORRECT_ANSWERS: nothing in proof-reading mode, nor for a real student on a weighted
// topic; else a typed question adds "/Правильный ответ: " + the answer in quotes to the
// message, and a choice question adds that its correct variants are marked "+" and gives
// true: the caller marks them and draws the question again.
bool SHOW_CORRECT_ANSWERS(const TestState& t, const QuestionReader& question, std::string& message);

// The sound, then the box at row 3 in the feedback's colour and its wait; true when the wait
// ended with the clock's key 0 (the time ran out, or the student interrupted the test, while
// the box was shown).
bool TELL_FEEDBACK(const Feedback& f);

// MINIMUM_OUT_OF_REACH: the minimum can no longer be reached (never on the last question).
bool MINIMUM_OUT_OF_REACH(const TestState& t);

// CONFIRM_STOP: "Вы хотите прекратить ответ ? ", default "Нет"; true for "Да".
bool CONFIRM_STOP();

}  // namespace app
