#include "app/testing/exam_state.h"

#include "platform/cp866.h"

namespace app {

TestColours test_colours(bool colour_display) {
  if (colour_display) return {{0x1E, 0x8E, 0x1C, 0x8C, 0x89, 0x8C, 0x8A}, 0x2F, 0xE0, 0x4F};
  return {{0x70, 0x07, 0x7F, 0x0F, 0x07, 0x0F, 0x0F}, 0x7F, 0x70, 0x70};
}

std::string ending_message(Ending e, std::string_view name) {
  const std::string who(name);
  switch (e) {
    case Ending::normal: return {};
    case Ending::early:
      return std::string("К сожалению, "_cp) + who + std::string(", Ваш опрос прерван,/"_cp) +
             std::string("т.к. Вам уже не набрать минимального результата."_cp);
    case Ending::time_over:
      return std::string("К сожалению, "_cp) + who +
             std::string(", Ваше время истекло,/и оставшиеся вопросы Вам не зачтены."_cp);
    case Ending::interrupted:
      return who + std::string(", Вы прервали тест,/и оставшиеся вопросы Вам не зачтены."_cp);
  }
  return {};
}

std::string_view ending_prefix(Ending e) {
  switch (e) {
    case Ending::normal: return {};
    case Ending::early: return "*** Досрочное завершение, "_cp;
    case Ending::time_over: return "*** Истекло время, "_cp;
    case Ending::interrupted: return "*** прерывание теста, "_cp;
  }
  return {};
}

}  // namespace app
