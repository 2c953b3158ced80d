#include "app/testing/gift_import.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/testing/bank_text.h"
#include "platform/cp866.h"
#include "support/numbers.h"

namespace app {
namespace {

// A question of the file: its lines joined with '\n', and the line it starts at.
struct Block {
  int line = 0;
  std::u32string text;
};

// Blanks as the program trims them: a no-break space is a character of the text.
bool is_space(char32_t c) { return c == U' ' || c == U'\n'; }

std::u32string_view trim(std::u32string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_comment(std::u32string_view line) {
  const std::u32string_view t = trim(line);
  return t.starts_with(U"//");
}

bool is_blank(std::u32string_view line) { return trim(line).empty(); }

// The blocks of the file: questions are parted by blank lines; comment lines belong to none.
std::vector<Block> blocks_of(const std::vector<std::u32string>& lines) {
  std::vector<Block> blocks;
  Block b;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_comment(lines[i])) continue;
    if (is_blank(lines[i])) {
      if (b.line) blocks.push_back(std::move(b));
      b = {};
      continue;
    }
    if (!b.line) b.line = static_cast<int>(i) + 1;
    else b.text += U'\n';
    b.text += lines[i];
  }
  if (b.line) blocks.push_back(std::move(b));
  return blocks;
}

// Where an unescaped `c` stands in s from `from`, or npos. A backslash escapes the next
// character.
std::size_t find_plain(std::u32string_view s, char32_t c, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == U'\\') {
      ++i;
      continue;
    }
    if (s[i] == c) return i;
  }
  return std::u32string_view::npos;
}

std::size_t find_plain(std::u32string_view s, std::u32string_view what, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == U'\\') {
      ++i;
      continue;
    }
    if (s.substr(i).starts_with(what)) return i;
  }
  return std::u32string_view::npos;
}

// The text with its escapes undone: \~ \= \# \{ \} \: \\ are the signs, \n a line break.
std::u32string unescaped(std::u32string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\\' && i + 1 < s.size()) {
      const char32_t next = s[++i];
      if (next == U'n') out += U'\n';
      else if (std::u32string_view(U"~=#{}:\\").find(next) != std::u32string_view::npos) out += next;
      else {
        out += U'\\';
        out += next;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

std::vector<std::u32string> lines_of(std::u32string_view s) {
  std::vector<std::u32string> lines(1);
  for (const char32_t c : s) {
    if (c == U'\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

std::u32string upper_ascii(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out)
    if (c >= U'a' && c <= U'z') c -= 32;
  return out;
}

// Markup of HTML: "<" and a letter, "/" or "!".
bool has_markup(std::u32string_view s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const char32_t n = s[i + 1];
    if (s[i] == U'<' && ((n >= U'a' && n <= U'z') || (n >= U'A' && n <= U'Z') || n == U'/' || n == U'!')) return true;
  }
  return false;
}

struct Answer {
  char32_t mark = 0;  // '=' or '~'
  std::optional<double> weight;
  std::u32string text;  // escapes still in it
};

std::optional<double> weight_of(std::u32string_view s) {
  std::string ascii;
  for (const char32_t c : s) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c == U',' ? U'.' : c);
  }
  if (ascii.empty()) return std::nullopt;
  char* end = nullptr;
  const double w = std::strtod(ascii.c_str(), &end);
  if (end != ascii.c_str() + ascii.size() || w < -100 || w > 100) return std::nullopt;
  return w;
}

class GiftQuestions {
 public:
  GiftQuestions(BankImport& out, bool& category_seen) : out_(out), category_seen_(category_seen) {}

  void read(const Block& b) {
    line_ = b.line;
    std::u32string_view s = trim(b.text);
    // A category is its line; a question written right under it, with no blank line between,
    // is read from the next line on.
    while (s.starts_with(U"$CATEGORY:")) {
      const std::size_t end = s.find(U'\n');
      category(trim(s.substr(10, end == std::u32string_view::npos ? end : end - 10)));
      if (end == std::u32string_view::npos) return;
      s = trim(s.substr(end + 1));
      ++line_;
    }
    if (s.starts_with(U"::")) {
      const std::size_t end = find_plain(s, U"::", 2);
      if (end == std::u32string_view::npos) return refuse("не закрыто название вопроса \"::\""_cp);
      s = trim(s.substr(end + 2));
    }
    bool html = false;
    for (const std::u32string_view marker : {U"[html]", U"[moodle]", U"[plain]", U"[markdown]"})
      if (s.starts_with(marker)) {
        html = marker == U"[html]";
        s = trim(s.substr(marker.size()));
      }
    const std::size_t open = find_plain(s, U'{');
    if (open == std::u32string_view::npos) return refuse("нет ответов в фигурных скобках: это описание, не вопрос"_cp);
    const std::size_t close = find_plain(s, U'}', open + 1);
    if (close == std::u32string_view::npos) return refuse("не закрыта фигурная скобка ответов"_cp);
    const std::u32string_view before = s.substr(0, open), inside = s.substr(open + 1, close - open - 1),
                              after = trim(s.substr(close + 1));
    if (find_plain(after, U'{') != std::u32string_view::npos)
      return refuse("несколько полей ответа в одном вопросе"_cp);
    if (html && (has_markup(before) || has_markup(inside) || has_markup(after)))
      return refuse("разметка HTML (рисунки, оформление): в файле вопросов только текст"_cp);
    if (before.find(U"@@PLUGINFILE@@") != std::u32string_view::npos) return refuse("рисунок в тексте вопроса"_cp);

    RawQuestion q;
    q.line = line_;
    std::u32string text = unescaped(trim(before));
    if (!after.empty()) text += U" ___ " + unescaped(after);
    q.text = lines_of(text);
    if (answers(inside, q)) out_.take(q);
  }

 private:
  void refuse(std::string_view why) { out_.refuse(line_, std::string(why)); }

  void category(std::u32string_view name) {
    if (category_seen_) return refuse("вторая категория вопросов: все вопросы файла войдут в одну тему"_cp);
    category_seen_ = true;
    if (const std::size_t slash = name.rfind(U'/'); slash != std::u32string_view::npos) name.remove_prefix(slash + 1);
    std::string title;
    char32_t missing = 0;
    if (bank_to_cp866(trim(name), title, missing)) out_.title = title;
  }

  // The variants of the answer block into q; false when it was refused.
  bool answers(std::u32string_view inside, RawQuestion& q) {
    const std::u32string_view body = trim(inside);
    if (body.empty()) return refuse("эссе (ответ в свободной форме)"_cp), false;
    if (body.front() == U'#') return refuse("числовой ответ"_cp), false;
    const std::size_t hash = find_plain(body, U'#');
    const std::u32string word = upper_ascii(trim(body.substr(0, hash)));
    if (word == U"T" || word == U"TRUE" || word == U"F" || word == U"FALSE") {
      if (hash != std::u32string_view::npos) return refuse("отзыв к ответу (feedback)"_cp), false;
      const bool yes = word.front() == U'T';
      q.variants.push_back({yes, {cp866_text(kTrueVariant)}});
      q.variants.push_back({!yes, {cp866_text(kFalseVariant)}});
      return true;
    }
    if (hash != std::u32string_view::npos) return refuse("отзыв к ответу (feedback)"_cp), false;
    if (find_plain(body, U"->") != std::u32string_view::npos) return refuse("сопоставление (matching)"_cp), false;

    std::vector<Answer> list;
    for (std::size_t i = 0; i < body.size(); ++i) {
      const char32_t c = body[i];
      if (c == U'\\') {
        if (list.empty()) break;
        list.back().text += c;
        if (i + 1 < body.size()) list.back().text += body[++i];
        continue;
      }
      if (c == U'=' || c == U'~') {
        list.push_back({c, std::nullopt, {}});
        continue;
      }
      if (list.empty()) {
        if (is_space(c)) continue;
        return refuse("ответ без знака \"=\" или \"~\" перед ним"_cp), false;
      }
      list.back().text += c;
    }
    if (list.empty()) return refuse("ответ без знака \"=\" или \"~\" перед ним"_cp), false;
    for (Answer& a : list) {
      std::u32string_view t = trim(a.text);
      // A weight is a number between two "%" that begin the answer; any other "%" is text.
      if (t.starts_with(U'%')) {
        const std::size_t end = t.find(U'%', 1);
        if (end != std::u32string_view::npos) a.weight = weight_of(t.substr(1, end - 1));
        if (a.weight) t.remove_prefix(end + 1);
      }
      a.text = unescaped(trim(t));
    }

    bool any_wrong_mark = false;
    for (const Answer& a : list) any_wrong_mark = any_wrong_mark || a.mark == U'~';
    if (!any_wrong_mark) {  // short answer
      if (list.size() > 1) return refuse("несколько верных ответов для ввода, а в вопросе с вводом он один"_cp), false;
      if (list[0].weight && *list[0].weight != 100) return refuse("частичный вес ответа"_cp), false;
      q.variants.push_back({true, lines_of(list[0].text)});
      return true;
    }
    std::optional<double> right_weight;
    for (const Answer& a : list) {
      const double w = a.weight ? *a.weight : a.mark == U'=' ? 100.0 : 0.0;
      if (w > 0) {
        if (right_weight && *right_weight != w) return refuse("верные ответы разного веса"_cp), false;
        right_weight = w;
      }
      q.variants.push_back({w > 0, lines_of(a.text)});
    }
    if (!right_weight) return refuse("нет верного ответа"_cp), false;
    if (q.variants.size() > 1 && right_weight != 100.0 &&
        std::count_if(q.variants.begin(), q.variants.end(), [](const RawVariant& v) { return v.correct; }) == 1)
      return refuse("частичный вес ответа"_cp), false;
    return true;
  }

  static std::u32string cp866_text(std::string_view cp866) {
    std::u32string out;
    for (const char c : cp866) out += platform::cp866_to_unicode(static_cast<std::uint8_t>(c));
    return out;
  }

  BankImport& out_;
  bool& category_seen_;
  int line_ = 0;
};

}  // namespace

BankImport import_gift(const std::vector<std::u32string>& lines) {
  BankImport out;
  bool category_seen = false;
  GiftQuestions reader(out, category_seen);
  for (const Block& b : blocks_of(lines)) reader.read(b);
  return out;
}

int gift_evidence(const std::vector<std::u32string>& lines) {
  int evidence = 0;
  for (const Block& b : blocks_of(lines)) {
    const std::u32string_view s = trim(b.text);
    if (s.starts_with(U"$CATEGORY:")) {
      ++evidence;
      continue;
    }
    const std::size_t open = find_plain(s, U'{');
    if (open == std::u32string_view::npos) continue;
    const std::size_t close = find_plain(s, U'}', open + 1);
    if (close == std::u32string_view::npos) continue;
    const std::u32string_view inside = trim(s.substr(open + 1, close - open - 1));
    const std::u32string word = upper_ascii(inside);
    if (find_plain(inside, U'=') != std::u32string_view::npos || find_plain(inside, U'~') != std::u32string_view::npos ||
        inside.starts_with(U'#') || word == U"T" || word == U"F" || word == U"TRUE" || word == U"FALSE")
      ++evidence;
  }
  return evidence;
}

}  // namespace app
