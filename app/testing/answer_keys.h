// The keys that answer a choice question: a variant's letter in either case, or the US key
// that carries that letter on the Russian layout (platform/russian_layout.h: "F" for "А", ","
// for "Б", "D" for "В" ... "G" for "П"), so that a student whose keyboard is switched to
// Latin answers as well.
#pragma once

#include "ui/key_set.h"

namespace app {

// The variant (1..15) a key names; 0 when it names none.
int variant_of_key(char key);

// Adds the keys that name variants 1..count (both cases, both layouts) to the set, except
// the codes of the answer menu's moving keys: the menu ends on a code of its set whether
// the key was extended or not, so "P" (80) would take Down's place, "u" (117) Ctrl-End's.
// Those two Latin keys answer in the other case only.
void add_variant_keys(ui::KeySet& keys, int count);

}  // namespace app
