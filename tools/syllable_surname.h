// A surname made of syllables, in capitals (CP866): the made-up students of the benchmarks and
// of a school at size. Header-only, so that the benchmarks take it without a library.
#pragma once

#include <random>
#include <string>
#include <string_view>

#include "platform/cp866.h"

inline std::string syllable_surname(std::mt19937& rng) {
  static const std::string_view kSyllables[] = {"ИВ"_cp, "АН"_cp, "ОВ"_cp, "ПЕ"_cp, "ТР"_cp, "СИ"_cp,
                                                "ДО"_cp, "РО"_cp, "КО"_cp, "ЗА"_cp, "МИ"_cp, "ХА"_cp,
                                                "ЛЕ"_cp, "БУ"_cp, "ГО"_cp, "ШИ"_cp};
  static const std::string_view kEnds[] = {"ОВ"_cp, "ИН"_cp, "ЕВ"_cp, "СКИЙ"_cp, "ЕНКО"_cp};
  std::string s;
  for (int i = 0, n = 2 + static_cast<int>(rng() % 4); i < n; ++i) s += kSyllables[rng() % 16];
  return s + std::string(kEnds[rng() % 5]);
}
