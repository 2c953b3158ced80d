// The keys that answer a choice question: a variant's letter in either case, or the US key
// that carries that letter on the Russian layout (platform/russian_layout.h: "F" for "А", ","
// for "Б", "D" for "В" ... "G" for "П"), so that a student whose keyboard is switched to
// Latin answers as well.
#pragma once

#include "ui/key_set.h"

namespace app {

// The variant (1..15) a key names; 0 when it names none.
int variant_of_key(char key);

// Adds the codes of the keys that name variants 1..count (both cases, both layouts) to the
// set. They are character codes: an extended key of the same code (F1 is ";", Down "P")
// names no variant, and the answer menu tells the two apart.
void add_variant_keys(ui::KeySet& keys, int count);

}  // namespace app
