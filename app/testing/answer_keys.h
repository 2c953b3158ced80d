// The keys that answer a choice question: a variant's letter in either case, or the Latin
// key at that letter's place on the Russian keyboard layout, so that a student whose
// keyboard is switched to Latin answers as well.
#pragma once

#include <string_view>

#include "ui/key_set.h"

namespace app {

// The Latin keys at the places of the variant letters "АБВГДЕЖЗИКЛМНОП" on the Russian
// layout ("F" for "А", "," for "Б", "D" for "В" ... "G" for "П").
inline constexpr std::string_view kLatinAtVariantLetters = "F,DULT;PBRKVYJG";

// The variant (1..15) a key names: in capitals, a variant's letter (variant_letter), else
// one of the Latin keys; 0 when it names none.
int variant_of_key(char key);

// Adds the keys that name variants 1..count (both cases, both layouts) to the set, except
// the codes of the answer menu's moving keys: the menu ends on a code of its set whether
// the key was extended or not, so "P" (80) would take Down's place, "u" (117) Ctrl-End's.
// Those two Latin keys answer in the other case only.
void add_variant_keys(ui::KeySet& keys, int count);

}  // namespace app
