// Judging one answer of the test under way: its points go into the score, its mark is kept
// for the protocol, and with feedback on the student is told the outcome in a box that waits
// for a key. The JUDGE_ routines return true when that wait ended with the clock's key 0 (the
// time ran out, or the student interrupted the test, while the box was shown).
#pragma once

#include <string>
#include <string_view>

#include "app/testing/test_state.h"

namespace app {

// RESULT_TEXT: the per cent of the score over the questions answered, stored in the
// state's result; "Результат: " + per cent + "%".
std::string RESULT_TEXT(TestState& t);

// Right: + 1, mark "+"; the "done" beep and the box "Ответ правильный/" + result.
bool JUDGE_RIGHT(TestState& t);
// Wrong: mark "-"; "Ответ неправильный ! " + result, the correct answers where allowed, the
// low beep and the box.
bool JUDGE_WRONG(TestState& t);
// Incomplete: + a / b, mark a + "/" + b; a tone of 100 Hz, "Ответ неполный :" + a + " из " +
// b + ". " + result, the correct answers where allowed, and the box.
bool JUDGE_INCOMPLETE(TestState& t, int a, int b);
// A choice question by the marks of the state; a typed one by the answer as judged.
bool JUDGE_CHOICE(TestState& t);
bool JUDGE_TYPED(TestState& t, std::string_view answer);

// SHOW_CORRECT_ANSWERS: nothing in proof-reading mode, nor for a real student on a weighted
// topic; else a typed question adds "/Правильный ответ: " + the answer in quotes to the
// message, a choice question is drawn again with "+" after the letters of its correct
// variants and the student's marks, and the message says so.
void SHOW_CORRECT_ANSWERS(TestState& t, std::string& message);

// MINIMUM_OUT_OF_REACH: the minimum can no longer be reached (never on the last question).
bool MINIMUM_OUT_OF_REACH(const TestState& t);

// CONFIRM_STOP: "Вы хотите прекратить ответ ? ", default "Нет"; true for "Да".
bool CONFIRM_STOP();

}  // namespace app
