#include "app/testing/question_file.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/session.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_file_name.h"
#include "platform/files.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/runtime.h"
#include "support/strings.h"

namespace app {
namespace {

// The largest index file of 500 questions; a bigger one is not read.
constexpr std::uint64_t kMaxIndexBytes = 4 * (kMaxQuestions + 2) + 3;

// The offsets of path + ".ndh" when that index is usable for the open question file `que`;
// the bytes of the text it reads are counted in bytes_read.
std::optional<QuestionOffsets> load_index(support::DosFile& que, const std::string& path, std::uint32_t stamp,
                                          std::uint64_t& bytes_read) {
  support::DosFile ndh;
  if (!support::TRY_RESET_FILE(ndh, path + ".ndh", 1)) return std::nullopt;
  std::uint64_t size = 0;
  if (ndh.file_size(size) != 0 || size > kMaxIndexBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  if (ndh.read_records(bytes.data(), bytes.size(), done) != 0 || done != bytes.size()) return std::nullopt;
  ndh.close();

  std::uint64_t que_size = 0;
  if (que.file_size(que_size) != 0) return std::nullopt;
  auto text_ends_at = [&que, &bytes_read](std::uint32_t at) {
    char c = 0;
    std::size_t got = 0;
    if (que.seek(at) != 0 || que.read_records(&c, 1, got) != 0) return false;
    bytes_read += got;
    return got == 1 && c == kTextEnd;
  };
  IndexCheck check = check_question_index(bytes, stamp, que_size, text_ends_at);
  if (!check.usable) return std::nullopt;
  return check.offsets;
}

// Written when it can be; a failure leaves an index that the next open finds unusable.
void save_index(const std::string& path, std::uint32_t stamp, const QuestionOffsets& offsets) {
  support::DosFile ndh;
  if (!support::TRY_REWRITE_FILE(ndh, path + ".ndh", 1)) {
    support::warn_if_not_plain(support::runtime().last_io_error, path + ".ndh", " (Rewrite)");
    return;
  }
  const std::vector<std::uint8_t> bytes = encode_question_index(stamp, offsets);
  std::size_t done = 0;
  ndh.write_records(bytes.data(), bytes.size(), done);
  ndh.close();
}

}  // namespace

std::string TOPIC_FILE_NAME(const TopicFields& topic) {
  return session().data_dir + support::trimmed(topic.file_name());
}

IndexedQuestionFile OPEN_INDEXED_QUESTION_FILE(std::string_view path_view, bool save) {
  IndexedQuestionFile opened;
  support::DosFile& que = opened.file;
  const std::string path(path_view);
  const std::string name = path + ".que";
  if (!support::RESET_FILE_OR_WARN(que, name, 1)) return opened;
  std::uint32_t stamp = 0;
  const bool stamped = platform::file_time(name, stamp) == 0;
  if (stamped) {
    if (const std::optional<QuestionOffsets> offsets = load_index(que, path, stamp, opened.bytes_read)) {
      opened.offsets = *offsets;
      return opened;
    }
  }

  que.close();
  BuiltQuestionIndex built = BUILD_QUESTION_INDEX(path);
  opened.bytes_read += built.bytes_read;
  if (!built.built) return opened;
  opened.offsets = built.offsets;
  opened.title = std::move(built.title);
  if (save && stamped) save_index(path, stamp, opened.offsets);
  support::RESET_FILE_OR_WARN(que, name, 1);  // closed, and so not taken, when it fails
  return opened;
}

bool OPEN_QUESTION_FILE(std::string_view path, bool save) {
  QuestionReader& r = question_reader();
  r.close();
  return r.take(OPEN_INDEXED_QUESTION_FILE(path, save));
}

bool OPEN_TOPIC_QUESTIONS(const TopicFields& topic) {
  // The name may come from a record anyone could have written: only a file of the data
  // directory is opened, and its index written beside it.
  if (!plain_topic_file_name(topic.file_name())) {
    support::warning(not_plain_topic_file_name(topic.file_name()));
    return false;
  }
  return OPEN_QUESTION_FILE(TOPIC_FILE_NAME(topic), true);
}

void CLOSE_QUESTION_FILE() { question_reader().close(); }

}  // namespace app
