// Two workstations' copies of one record: the copy a card read, the card's own (edited), and
// the record the file holds now, which another workstation may have written meanwhile. A
// variable the card left as it read it takes the file's present value, so that storing the
// card loses nothing the other workstation wrote. A pure function over images of the record.
#pragma once

#include "db/record_image.h"

namespace app {

// The card as it is to be stored: each variable it holds as it read it (`read`) while the file
// holds it otherwise (`now`) with the file's value, every other variable as the card has it.
// The three are images of one file's record; images of another layout take nothing.
db::RecordImage rebased_card(const db::RecordImage& read, db::RecordImage card, const db::RecordImage& now);

}  // namespace app
