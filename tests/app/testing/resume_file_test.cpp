// An answer stored as the test stores it (its protocol line written and synced, then the
// resume state's slot written and synced), with the power cut after each of its steps and each
// way the disk may keep what was not synced: the state read back is the one before the answer
// or the one after it, and the protocol on the disk holds every line that state counts on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/testing/protocol.h"
#include "app/testing/resume_file.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/power_cut.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;
using Lost = platform::PowerCut::Lost;
constexpr Lost kLosses[] = {Lost::all, Lost::none, Lost::last_page, Lost::first_page};

app::ResumeState state_after(int done, const app::Protocol& p, const std::string& line) {
  app::ResumeState s;
  s.student = 1, s.topic = 2, s.n = 10, s.range = 10, s.done = done, s.answered = done;
  s.protocol_length = static_cast<std::uint32_t>(p.length());
  s.last_line = line;
  return s;
}

TEST(ResumeFile, PowerCutAtAnyStepOfAnAnswerLeavesTheStateBeforeOrAfterIt) {
  harness::Harness h;
  const std::string dir = platform::utf8_to_cp866(h.data_dir().string()) + "/";
  const std::string protocol = dir + "0001-02.PRT", state = dir + "0001-02.RUN";
  bool reached_the_end = false;
  int kept_before = 0, kept_after = 0;
  for (std::size_t steps = 0; !reached_the_end; ++steps) {
    for (const Lost lost : kLosses) {
      SCOPED_TRACE("power off after " + std::to_string(steps) + " steps, lost " + std::to_string(int(lost)));
      // Three answers stored, on the disk.
      app::Protocol p;
      app::ResumeFile r;
      ASSERT_TRUE(p.create(protocol));
      ASSERT_EQ(r.create(state), 0);
      app::ResumeState before;
      std::string expected;
      for (int k = 1; k <= 4; ++k) expected += app::protocol_question_line(k, k + 4, "+", "1") + "\r\n";
      for (int k = 1; k <= 3; ++k) {
        const std::string line = app::protocol_question_line(k, k + 4, "+", "1");
        p.line(line);
        p.commit();
        before = state_after(k, p, line);
        ASSERT_EQ(r.write(before), 0);
      }
      // The fourth, the power going off after `steps` of its steps.
      platform::PowerCut power;
      {
        const platform::PowerCutScope scope(power);
        power.power_off_after(steps);
        const std::string line = app::protocol_question_line(4, 8, "+", "1");
        p.line(line);
        p.commit();
        app::ResumeState after = state_after(4, p, line);
        r.write(after);
        reached_the_end = !power.is_off();
        power.cut(lost);
      }
      p.finish();
      r.close();
      const std::optional<app::ResumeState> got = app::read_resume_state(state);
      ASSERT_TRUE(got);
      EXPECT_TRUE(got->done == 3 || got->done == 4) << got->done;
      if (got->done == 3) {
        EXPECT_EQ(*got, before);
        ++kept_before;
      } else {
        ++kept_after;
      }
      std::ifstream in(platform::cp866_to_utf8(protocol), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      // Every line the state counts on is there whole, its last one included.
      ASSERT_GE(bytes.size(), got->protocol_length) << "the protocol lacks lines the state counts on";
      EXPECT_EQ(bytes.substr(0, got->protocol_length), expected.substr(0, got->protocol_length));
      if (reached_the_end) break;
    }
  }
  EXPECT_GT(kept_before, 0);
  EXPECT_GT(kept_after, 0);
}

}  // namespace
