#include "support/number_agreement.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"

namespace {

using platform::cp866_to_utf8;

constexpr support::NumberForms kQuestion{"вопрос"_cp, "вопроса"_cp, "вопросов"_cp};

TEST(NumberAgreement, TheFormFollowsTheLastDigits) {
  const struct {
    std::int64_t n;
    const char* want;
  } rows[] = {
      {0, "0 вопросов"},     {1, "1 вопрос"},       {2, "2 вопроса"},     {3, "3 вопроса"},
      {4, "4 вопроса"},      {5, "5 вопросов"},     {10, "10 вопросов"},  {11, "11 вопросов"},
      {12, "12 вопросов"},   {14, "14 вопросов"},   {15, "15 вопросов"},  {20, "20 вопросов"},
      {21, "21 вопрос"},     {22, "22 вопроса"},    {25, "25 вопросов"},  {100, "100 вопросов"},
      {101, "101 вопрос"},   {111, "111 вопросов"}, {112, "112 вопросов"}, {122, "122 вопроса"},
      {1001, "1001 вопрос"}, {-1, "-1 вопрос"},     {-13, "-13 вопросов"},
  };
  for (const auto& r : rows) EXPECT_EQ(cp866_to_utf8(support::counted(r.n, kQuestion)), r.want) << r.n;
}

TEST(NumberAgreement, ANumberAsWrittenAgreesTooAndAFractionTakesTheFewForm) {
  constexpr support::NumberForms kMinute{"минута"_cp, "минуты"_cp, "минут"_cp};
  const struct {
    const char* number;
    const char* want;
  } rows[] = {
      {"1", "минута"}, {"21", "минута"}, {"11", "минут"}, {"3", "минуты"},   {"112", "минут"},
      {"5 ", "минут"}, {"1.5", "минуты"}, {"10.0", "минуты"}, {"0.1", "минуты"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(cp866_to_utf8(support::number_form(std::string_view(r.number), kMinute)), r.want) << r.number;
}

}  // namespace
