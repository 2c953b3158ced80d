#include "app/testing/printed_materials.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/session.h"
#include "app/testing/form_dialogue.h"
#include "app/testing/materials_parts.h"
#include "app/testing/question_draw.h"
#include "app/testing/question_file.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/print.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/loaded_table.h"
#include "ui/print_output.h"
#include "ui/screen_state.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 5, kFormColumn = 5;
constexpr int kDefaultLinesPerPage = 60;
constexpr int kVariantRange = 999;
constexpr std::uint8_t kPrintTimeOut = 3;

enum class Printout { done, stopped, not_opened };

// The question file, closed on every way out.
struct QuestionFileOpen {
  ~QuestionFileOpen() { CLOSE_QUESTION_FILE(); }
};

class Materials {
 public:
  explicit Materials(std::uint16_t position) : d_(databases()), position_(position) {}

  void run() {
    if (!db::GET_RECORD(d_.QLS, position_)) return;
    heading_.topic = support::trimmed(d_.qls_vars.SN.get(d_.QLS));
    const TopicRecord topic(d_.QLS, d_.qls_vars);
    if (!OPEN_TOPIC_QUESTIONS(topic)) return;
    const QuestionFileOpen close_at_end;
    const int sq = d_.qls_vars.SQ.get(d_.QLS);
    heading_.in_topic = sq;
    // As the test draws: from the questions the file has, when it changed since its check.
    range_ = std::max(0, std::min(sq, question_reader().question_count()));
    ui::LoadedTable form;
    if (!form.load_form(kMaterialsForm)) return;
    set_defaults(sq);
    for (;;) {
      if (!confirm_form(form.table(), kFormRow, kFormColumn, "Печать материалов"_cp)) return;
      const Printout p = print_all();
      ui::ABORT_PRINT();
      if (p != Printout::not_opened) return;
    }
  }

 private:
  void set_defaults(int sq) {
    const ServVars& v = d_.serv_vars;
    support::RandomGenerator& gen = support::runtime().random;
    gen.seed_from_clock(*platform::current().clock);
    v.VPVAR.put(d_.SERV, static_cast<int>(gen.draw(kVariantRange) & 0xFF));
    v.VPQ.put(d_.SERV, sq & 0xFF);
    v.VPLN.put(d_.SERV, kDefaultLinesPerPage);
    for (int part = 0; part < kPrintParts; ++part) {
      v.VPK[static_cast<std::size_t>(part)].put(d_.SERV, 1);
      v.VPF[static_cast<std::size_t>(part)].put(d_.SERV, "");
    }
  }

  Printout print_all() {
    const ServVars& v = d_.serv_vars;
    heading_.variant = v.VPVAR.get(d_.SERV);
    heading_.questions = std::min(v.VPQ.get(d_.SERV), range_);
    lines_per_page_ = v.VPLN.get(d_.SERV);
    ui::PUSH_SCREEN();
    ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "",
                    "Идет печать./Для остановки печати нажмите/Esc"_cp);
    Printout result = Printout::done;
    for (int part = 1; part <= kPrintParts && result == Printout::done; ++part) result = print_part(part);
    ui::POP_SCREEN();
    return result;
  }

  Printout print_part(int part) {
    const ServVars& v = d_.serv_vars;
    const int copies = v.VPK[static_cast<std::size_t>(part - 1)].get(d_.SERV);
    if (copies == 0) return Printout::done;
    support::PrintOutput& out = support::print_output();
    out.file_name = support::trimmed(v.VPF[static_cast<std::size_t>(part - 1)].get(d_.SERV));
    out.to_file = !out.file_name.empty();
    if (!ui::OPEN_PRINT(kPrintTimeOut, "")) return Printout::not_opened;
    CountedPrint counted([](std::string_view text, int line_ends) {
      return ui::PRINT_TEXT(text, static_cast<std::uint8_t>(line_ends), ui::kPrintEsc) == 0;
    });
    for (int copy = 1; copy <= copies; ++copy)
      if (!print_copy(counted, part)) return Printout::stopped;
    ui::END_PRINT();
    return Printout::done;
  }

  // One copy of a part; the questions are drawn anew for each, so every copy is the variant.
  bool print_copy(CountedPrint& out, int part) {
    if (part == 3) return print_answer_sheet(out);
    const QuestionDraw draw = printed_draw(static_cast<std::uint8_t>(heading_.variant), heading_.questions,
                                           range_, support::runtime().random);
    const QuestionReader& reader = question_reader();
    const QuestionSource question = [&](int k) {
      const bool read = READ_DRAWN_QUESTION(draw, k, ReportMode::silent);
      return printed_question(reader.layout(), read, reader.proof_reading());
    };
    return part == 1 ? print_questions(out, heading_, lines_per_page_, question)
                     : print_answer_key(out, heading_, question);
  }

  Databases& d_;
  std::uint16_t position_;
  MaterialsHeading heading_;
  int range_ = 0;
  int lines_per_page_ = 0;
};

}  // namespace

void PRINT_TEST_MATERIALS(std::uint16_t topic_position) {
  Materials materials(topic_position);
  materials.run();
}

}  // namespace app
