// The help file the build installs in the program directory.
#include "help/help_index.h"
#include "platform/cp866.h"
#include "support/case.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the installed index and text afresh for each test. An absent index reads as an empty
// string, and the fatal assertion in SetUp then keeps the test body from running on no records.
class ShippedHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    index_bytes_ = read_bytes(ZUL_PROGRAM_DIR "/help-ats.frt");
    text_ = read_bytes(ZUL_PROGRAM_DIR "/help-ats.txt");
    ASSERT_FALSE(index_bytes_.empty()) << "help-ats.frt missing: build the target zul_help_file";
    index_ = help::parse_index(index_bytes_);
  }

  std::string index_bytes_, text_;
  help::Index index_;
};

// The topic names the screens pass to the help, and the article F1 shows inside it.
TEST_F(ShippedHelp, HasAnArticleForEveryScreenTopic) {
  for (std::string_view topic :
       {"главное меню"_cp, "таблица оценок"_cp, "Печать материалов"_cp, "список тем"_cp, "пробный опрос"_cp,
        "список предметов"_cp, "предметов"_cp, "список студентов"_cp, "карточка студента"_cp, "протокола"_cp,
        "ведомость"_cp, "управление экраном"_cp})
    EXPECT_NE(help::find_article(index_, topic), nullptr) << platform::cp866_to_utf8(topic);
}

// Walks the records in order with a running offset. Each article must start where the one before
// it ended and the last must end with the text, so gaps, overlaps and unindexed bytes all fail.
TEST_F(ShippedHelp, RecordsCoverExactlyTheirArticles) {
  EXPECT_EQ(index_.stray_bytes, 0u);
  ASSERT_GE(index_.records.size(), 2u);
  std::uint32_t expected_start = 0;
  for (const help::IndexRecord& r : index_.records) {
    const std::string name = platform::cp866_to_utf8(r.name);
    ASSERT_EQ(r.start, expected_start) << name;
    // Must come before the substr below, which throws when the start lies beyond the text and
    // silently shortens a range that is too long.
    ASSERT_TRUE(help::range_within(r, text_.size())) << name;
    const std::string_view bytes = std::string_view(text_).substr(r.start, r.length);
    EXPECT_TRUE(bytes.starts_with(r.name + "\r\n")) << name;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;

    const help::ArticleLines a = help::split_article(bytes);
    ASSERT_EQ(a.status, help::ArticleLines::Status::ok) << name;
    // The name line is checked on the raw bytes above, because split_article leaves it out: its
    // first line is the caption.
    EXPECT_EQ(a.lines[0], r.caption) << name;
    EXPECT_GE(a.text_lines(), 1u) << name;
    EXPECT_LE(a.longest, 76u) << name;
    expected_start = r.start + r.length;
  }
  EXPECT_EQ(expected_start, text_.size());
}

// Every link leads to an article, and every article can be reached from a screen's topic.
TEST_F(ShippedHelp, LinksFormOneConnectedHelp) {
  std::set<std::string> reached;
  std::vector<std::string> todo = {support::upcased("главное меню"_cp),
                                   support::upcased("управление экраном"_cp)};
  while (!todo.empty()) {
    const std::string name = todo.back();
    todo.pop_back();
    // insert reports false for a name already seen. Without this check articles that link to each
    // other would keep the loop going for ever.
    if (!reached.insert(name).second) continue;
    const help::IndexRecord* r = help::find_article(index_, name);
    // Fatal, since r is dereferenced next. A broken link is first reported below with the article
    // it stands in, then stops the walk here when its target is taken from the list.
    ASSERT_NE(r, nullptr) << platform::cp866_to_utf8(name);
    const help::ArticleLines a = help::split_article(std::string_view(text_).substr(r->start, r->length));
    // Starts at 1 to pass over the caption, so only links in the article's text are followed.
    for (std::size_t i = 1; i < a.lines.size(); ++i)
      for (const help::Link& link : help::find_links(a.lines[i])) {
        EXPECT_NE(help::find_article(index_, link.target), nullptr)
            << platform::cp866_to_utf8(r->name) << " -> " << platform::cp866_to_utf8(link.target);
        todo.push_back(support::upcased(link.target));
      }
  }
  // What the walk has not reached exists in the file, but the reader could not get to it from
  // either starting topic.
  for (const help::IndexRecord& r : index_.records)
    EXPECT_TRUE(reached.contains(support::upcased(r.name)))
        << platform::cp866_to_utf8(r.name) << " is reached by no link";
}

}  // namespace
