#include "app/testing/question_reader.h"

#include <utility>

#include "app/testing/scoring.h"
#include "platform/cp866.h"
#include "support/case.h"
#include "support/fatal.h"
#include "support/numbers.h"
#include "support/random_draw.h"
#include "support/strings.h"

namespace app {

namespace {

// The variant letters are the lower-case forms of these.
constexpr std::string_view kVariantLetters = "АБВГДЕЖЗИКЛМНОП"_cp;

void drop_trailing_empty(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

}  // namespace

std::string question_error_text(QuestionError e, char32_t character, int line) {
  switch (e) {
    case QuestionError::many_lines: return std::string("много строк в вопросе"_cp);
    case QuestionError::many_variants: return std::string("много вариантов в вопросе"_cp);
    case QuestionError::no_variants: return std::string("нет вариантов в вопросе"_cp);
    case QuestionError::empty: return std::string("Пустой вопрос"_cp);
    case QuestionError::no_correct: return std::string("не указан верный ответ в вопросе"_cp);
    case QuestionError::long_answer:
      return std::string("ответ длиннее "_cp) + support::LONG_STR(static_cast<std::int32_t>(kTypedAnswerChars)) +
             std::string(" знаков в вопросе"_cp);
    case QuestionError::not_in_cp866: {
      if (character == 0xFFFD)
        return std::string("испорченный знак UTF-8 в строке "_cp) + support::LONG_STR(line) +
               std::string(" вопроса"_cp);
      std::string code;  // U+ and at least 4 hex digits
      int shift = 12;
      while (shift < 28 && (character >> (shift + 4)) != 0) shift += 4;
      for (; shift >= 0; shift -= 4) code += "0123456789ABCDEF"[(character >> shift) & 0xF];
      return std::string("символ U+"_cp) + code + std::string(" не из кодировки 866 в строке "_cp) +
             support::LONG_STR(line) + std::string(" вопроса"_cp);
    }
  }
  return {};
}

// The table skips "й", so variant 10 is "к". A number outside the table gives a blank instead of
// reading past it.
char variant_letter(int variant) {
  if (variant < 1 || variant > static_cast<int>(kVariantLetters.size())) return ' ';
  return support::LOCASE_CHAR(kVariantLetters[static_cast<std::size_t>(variant - 1)]);
}

QuestionLayout split_question(std::span<const char> bytes, bool proof_reading) {
  QuestionLayout q;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    while (j < n && bytes[j] != '\r' && bytes[j] != '\n') ++j;
    std::string line(bytes.data() + i, std::min(j - i, kLineKept));
    if (i == 0 && !line.empty()) line[0] = ' ';  // the "#" is shown as a blank
    if (j < n) j += (bytes[j] == '\r' && j + 1 < n && bytes[j + 1] == '\n') ? 2 : 1;
    i = j;

    if (static_cast<int>(q.lines.size()) == kMaxQuestionLines) {
      q.errors.push_back(QuestionError::many_lines);
      break;
    }
    if (line.size() > 1 && (line[0] == '+' || line[0] == '-')) {
      if (q.variants == kMaxVariants) {
        q.errors.push_back(QuestionError::many_variants);
        break;
      }
      const int v = ++q.variants;
      const char mark = line[0];
      q.variant_start[static_cast<std::size_t>(v)] = static_cast<int>(q.lines.size()) + 1;
      q.correct[static_cast<std::size_t>(v)] = mark == '+';
      if (mark == '+') ++q.correct_count;
      line[0] = ' ';
      line.insert(0, 1, proof_reading ? mark : '.');
      line.insert(0, 1, variant_letter(v));
    } else if (q.variants > 0) {
      line.insert(0, "  ");
    }
    support::TRIM_RIGHT(line);
    if (line.size() > kLineShown) line.resize(kLineShown);
    q.lines.push_back(std::move(line));
  }
  // A variant line is never empty, so only a question without variants can be left empty.
  drop_trailing_empty(q.lines);
  if (q.variants == 0) {
    q.errors.push_back(QuestionError::no_variants);
    if (q.lines.empty()) q.errors.push_back(QuestionError::empty);
  } else if (q.correct_count == 0) {
    q.errors.push_back(QuestionError::no_correct);
  } else if (q.variants == 1 &&
             correct_typed_answer(q.lines[static_cast<std::size_t>(q.variant_start[1] - 1)]).size() >
                 kTypedAnswerChars) {
    q.errors.push_back(QuestionError::long_answer);
  }
  q.variant_start[0] = 1;
  q.variant_start[static_cast<std::size_t>(q.variants) + 1] = static_cast<int>(q.lines.size()) + 1;
  return q;
}

void reorder_variants(QuestionLayout& q, std::span<const std::uint16_t> order) {
  const int v = q.variants;
  if (v < 1 || static_cast<int>(order.size()) != v) return;
  std::array<bool, kMaxVariants + 1> seen{};
  for (const std::uint16_t from : order) {
    if (from < 1 || from > v || seen[from]) return;  // not a permutation: the order stays
    seen[from] = true;
  }
  const QuestionLayout old = q;
  int line = old.variant_start[1];  // the text's lines stay where they are
  for (int i = 1; i <= v; ++i) {
    const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(i - 1)]);
    q.variant_start[static_cast<std::size_t>(i)] = line;
    q.correct[static_cast<std::size_t>(i)] = old.correct[from];
    for (int k = old.variant_start[from]; k < old.variant_start[from + 1]; ++k) {
      std::string text = old.line(k);
      if (k == old.variant_start[from] && !text.empty()) text[0] = variant_letter(i);
      q.lines[static_cast<std::size_t>(line++ - 1)] = std::move(text);
    }
  }
}

QuestionReader::QuestionReader() : lines_(support::NEW_DSTR_TABLE(kMaxQuestionLines)) {}

bool QuestionReader::take(IndexedQuestionFile opened) {
  close();
  bytes_read_ += opened.bytes_read;
  if (!opened.file.is_open()) {
    offsets_.count = 0;
    title_.clear();
    return false;
  }
  file_ = std::move(opened.file);
  offsets_ = opened.offsets;
  title_ = std::move(opened.title);
  return true;
}

void QuestionReader::close() {
  if (file_.is_open()) file_.close();
}

void QuestionReader::forget_question() {
  lines_.clear_strings();
  layout_ = {};
}

void QuestionReader::show_layout() {
  for (int i = 1; i <= layout_.line_count(); ++i) lines_.set(i, layout_.line(i));
}

void QuestionReader::report(const std::string& text, int number, ReportMode mode) {
  const std::string message = text + " #" + support::LONG_STR(number);
  ++error_count_;
  switch (mode) {
    case ReportMode::silent: break;
    case ReportMode::warning: support::warning(message); break;
    case ReportMode::listing:
      // A listing that could not be created has been reported by the check already.
      // The listing is read beside the question file, in the file's own encoding.
      if (listing_ && listing_->is_open()) {
        const std::string line = message + ": " + (layout_.line_count() > 0 ? layout_.line(1) : "");
        switch (encoding()) {
          case TextEncoding::cp866: support::WRITE_TEXT_LINE(*listing_, line); break;
          case TextEncoding::utf8: support::WRITE_TEXT_LINE(*listing_, platform::cp866_to_utf8(line)); break;
          case TextEncoding::cp1251: support::WRITE_TEXT_LINE(*listing_, cp866_to_cp1251(line)); break;
        }
      }
      break;
  }
}

bool QuestionReader::read(int number, ReportMode mode) {
  forget_question();
  if (number < 1 || number > question_count()) {
    support::fatal_error("неверный номер вопроса"_cp);
    return false;
  }
  const std::uint32_t start = offsets_.start(number);
  const std::uint32_t size = offsets_.at[static_cast<std::size_t>(number)] - start;
  // A usable index never promises more than the buffer holds; a damaged one is a read error.
  if (size > max_question_file_bytes(encoding()) || file_.seek(start) != 0) {
    support::fatal_error(std::string("Ошибка чтения файла "_cp) + file_.name());
    return false;
  }
  if (!support::READ_BLOCK(file_, buffer_.data(), size)) return false;
  bytes_read_ += size;
  const HeldQuestion held = hold_question(encoding(), std::span<char>(buffer_.data(), size));
  if (held.size > 0) buffer_[0] = ' ';

  layout_ = split_question(std::span<const char>(buffer_.data(), held.size), proof_reading_);
  show_layout();
  // The conversion comes first, and so does its error.
  if (held.foreign_line != 0)
    report(question_error_text(QuestionError::not_in_cp866, held.foreign_char, held.foreign_line), number,
           mode);
  for (const QuestionError e : layout_.errors) report(question_error_text(e), number, mode);
  return held.foreign_line == 0 && layout_.errors.empty();
}

void QuestionReader::reorder_variants(std::span<const std::uint16_t> order) {
  app::reorder_variants(layout_, order);
  show_layout();
}

void QuestionReader::mark_correct_variants() {
  for (int v = 1; v <= layout_.variants; ++v) {
    if (!layout_.correct[static_cast<std::size_t>(v)]) continue;
    const int line = layout_.variant_start[static_cast<std::size_t>(v)];
    std::string text(lines_.get(line));
    if (text.size() > 1) text[1] = '+';
    lines_.set(line, text);
  }
}

void QuestionReader::show_answer_field(std::string_view text) {
  if (layout_.variants < 1) return;
  lines_.set(layout_.variant_start[1], text);
}

// Remembers the listing lent before, so scopes can nest; they must end in reverse order, and the
// listing must outlive its scope.
QuestionReader::ListingScope::ListingScope(QuestionReader& reader, support::DosFile& listing)
    : reader_(reader), previous_(reader.listing_) {
  reader_.listing_ = &listing;
}

QuestionReader::ListingScope::~ListingScope() { reader_.listing_ = previous_; }

QuestionReader& question_reader() {
  return platform::Installed<QuestionReader>::get("no question reader installed");
}
bool has_question_reader() { return platform::Installed<QuestionReader>::has(); }

bool READ_QUESTION(int number, ReportMode mode) { return question_reader().read(number, mode); }

bool READ_QUESTION_SHUFFLED(int current_question, bool shuffle, ReportMode mode) {
  QuestionReader& r = question_reader();
  if (!r.read(current_question, mode)) return false;
  if (shuffle) {
    const auto count = static_cast<std::uint16_t>(r.layout().variants);
    r.reorder_variants(support::NRS(count, count));
  }
  return true;
}

}  // namespace app
