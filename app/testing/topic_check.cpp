#include "app/testing/topic_check.h"

#include <string>

#include "app/colours.h"
#include "app/session.h"
#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace app {
namespace {

constexpr std::uint8_t kErrorBoxRow = 10;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::size_t kTopicNameChars = 30;

// The topic as a message names it: by its name; a new topic without one by the title of its
// file, or by the file when that has no title.
std::string name_in_box(TopicFields& topic, const std::string& path, TextEncoding encoding) {
  std::string name = support::trimmed(topic.name());
  if (name.empty()) name = support::trimmed(read_question_title(path, encoding).substr(0, kTopicNameChars));
  if (name.empty()) name = support::trimmed(topic.file_name());
  return name;
}

TopicCheck check(TopicFields& topic) {
  Session& s = session();
  QuestionReader& r = question_reader();
  TopicCheck result;
  // The name as it reads (no blanks of its field before ".que"); the blanks after it keep the
  // box as wide for every topic, as the check of all topics shows one box after another.
  std::string file = support::trimmed(topic.file_name()) + ".que";
  support::PAD_RIGHT(file, kShownFileChars);
  ui::MESSAGE_BOX(1, 0, s.colours.entry(kTitleColour), "",
                  std::string("Проверка файла "_cp) + ui::path_in_box(s.data_dir + file));

  const std::string path = TOPIC_FILE_NAME(topic);
  if (!OPEN_TOPIC_QUESTIONS(topic)) {
    topic.set_question_count(0);
    return result;
  }
  const std::string listing = path + ".ERQ";
  support::DosFile listing_file;
  // The check goes on without its listing when it cannot be created; the user is told why.
  if (!support::TRY_REWRITE_TEXT(listing_file, listing))
    support::warning(support::ERROR_TEXT(static_cast<std::uint16_t>(support::runtime().last_io_error)) + " " +
                     listing + " (Rewrite)");
  const int n = r.question_count();
  const TextEncoding encoding = r.encoding();
  {
    QuestionReader::ListingScope lent(r, listing_file);
    const int errors_before = r.error_count();
    for (int k = 1; k <= n; ++k) READ_QUESTION(k, ReportMode::listing);
    result.errors = r.error_count() - errors_before;
  }
  CLOSE_QUESTION_FILE();
  if (listing_file.is_open()) listing_file.close();

  if (result.errors > 0) {
    ui::BEEP_LOW();
    topic.set_question_count(0);
    const std::string text =
        std::string("В теме \""_cp) + name_in_box(topic, path, encoding) + "\"/(" + std::string("файл "_cp) +
        ui::path_in_box(path) + ".que)/" + std::string(support::number_form(result.errors, support::words::kFoundFeminine)) + " " +
        support::counted(result.errors, support::words::kErrors) + "./" + std::string("Они выведены в файл "_cp) + ui::path_in_box(listing);
    ui::MESSAGE_BOX(kErrorBoxRow, 0, kWhiteOnRed, "", text);
    result.closing_key = ui::READ_COMMAND_KEY();
    return result;
  }
  platform::erase_file(listing);
  topic.set_question_count(static_cast<std::uint16_t>(n));
  if (support::trimmed(topic.name()).empty()) {
    // The title is read afresh: a usable index spares the scan that would have found it.
    std::string title = read_question_title(path, encoding);
    const bool cut = title.size() > kTopicNameChars;
    if (cut) title.resize(kTopicNameChars);
    support::TRIM_RIGHT(title);
    topic.set_name(title);
    if (cut)
      // Short enough for the whole quoted name to stand on the box's one row.
      support::warning(std::string("Название темы сокращено до "_cp) + support::LONG_STR(kTopicNameChars) +
                       std::string(" знаков: \""_cp) + title + "\"");
  }
  result.clean = true;
  return result;
}

}  // namespace

TopicCheck check_topic_file(TopicFields& topic) {
  // Saved and restored here because check() returns from several places with its boxes still on
  // the screen.
  ui::PUSH_SCREEN();
  const TopicCheck result = check(topic);
  ui::POP_SCREEN();
  return result;
}

bool CHECK_TOPIC_FILE(TopicFields& topic) { return check_topic_file(topic).clean; }

}  // namespace app
