// The bytes of the resume state of an interrupted test: a state written is read back whole;
// of two slots the whole one of the higher sequence counts, so a slot spoiled by a kill in
// the middle of its write leaves the state before it; what no test writes is no state.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "app/testing/resume_state.h"

namespace {

app::ResumeState sample(std::uint32_t sequence, int done) {
  app::ResumeState s;
  s.sequence = sequence;
  s.variant = 77;
  s.retake = true;
  s.student = 31;
  s.topic = 4;
  s.n = 10;
  s.range = 12;
  s.done = done;
  s.answered = done;
  s.minimum = 6;
  s.score_units = 3 * app::Points::kUnitsPerPoint / 2;
  s.total_seconds = 600;
  s.seconds_left = 433;
  s.generator = 0x0123456789ABCDEFULL;
  s.last_line = "3   7    1/2     1";
  s.protocol_length = 160;
  s.date = 0x5A21;
  s.second = 36'000;
  s.station = "lab07:pts/3";
  return s;
}

std::vector<std::uint8_t> file_of(const app::ResumeState& a, const app::ResumeState& b) {
  std::vector<std::uint8_t> bytes(app::kResumeFileBytes);
  const auto sa = app::encode_slot(a), sb = app::encode_slot(b);
  std::memcpy(bytes.data() + app::slot_of(a.sequence) * app::kSlotBytes, sa.data(), sa.size());
  std::memcpy(bytes.data() + app::slot_of(b.sequence) * app::kSlotBytes, sb.data(), sb.size());
  return bytes;
}

TEST(ResumeState, WrittenIsReadBackWhole) {
  const app::ResumeState s = sample(5, 3);
  EXPECT_EQ(app::parse_slot(app::encode_slot(s)), s);
  EXPECT_EQ(s.protocol_before_last_line(), 160u - s.last_line.size() - 2);
}

TEST(ResumeState, TheWholeSlotOfTheHigherSequenceCounts) {
  const app::ResumeState older = sample(6, 4), newer = sample(7, 5);
  const struct {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    std::optional<app::ResumeState> state;
  } cases[] = {
      {"both whole", [](auto&) {}, newer},
      {"the newer cut short", [](auto& b) { std::fill(b.begin() + 128 + app::kSlotBytes, b.end(), 0); }, older},
      {"a byte of the newer changed", [](auto& b) { b[app::kSlotBytes + 20] ^= 1; }, older},
      {"the older torn", [](auto& b) { b[30] ^= 0x40; }, newer},
      {"both spoiled", [](auto& b) { b[30] ^= 1, b[app::kSlotBytes + 30] ^= 1; }, std::nullopt},
      {"the file empty", [](auto& b) { b.clear(); }, std::nullopt},
      {"only the first slot there", [](auto& b) { b.resize(app::kSlotBytes); }, older},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = file_of(older, newer);
    c.spoil(bytes);
    EXPECT_EQ(app::parse_resume_file(bytes), c.state) << c.what;
  }
}

TEST(ResumeState, WhatNoTestWritesIsNoState) {
  const struct {
    const char* what;
    std::function<void(app::ResumeState&)> change;
  } cases[] = {
      {"sequence 0", [](auto& s) { s.sequence = 0; }},
      {"no questions", [](auto& s) { s.n = 0; }},
      {"more done than asked", [](auto& s) { s.done = 11; }},
      {"drawn from fewer than asked", [](auto& s) { s.range = 9; }},
      {"more points than questions", [](auto& s) { s.score_units = 11 * app::Points::kUnitsPerPoint; }},
      {"more time left than given", [](auto& s) { s.seconds_left = 601; }},
      {"a result above 100", [](auto& s) { s.result = 101; }},
      {"a protocol shorter than its last line", [](auto& s) { s.protocol_length = 5; }},
  };
  for (const auto& c : cases) {
    app::ResumeState s = sample(3, 2);
    c.change(s);
    EXPECT_EQ(app::parse_slot(app::encode_slot(s)), std::nullopt) << c.what;
  }
}

}  // namespace
