// Reading keys. Every wait first shows the screen (one frame per key wait), and between waits
// hands a pending Ctrl-Break or termination request to the toolkit's on_interrupt hook.
// Ordinary keys are CP866 character codes; extended keys are scan codes with `extended` set.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace ui {

// Waits for a key: ch = key = its code, extended as read. When the test's time limit runs out
// (the toolkit's time_over hook, polled at least every 100 ms) it returns at once with all
// three cleared: key 0, reported once. Meanwhile the toolkit's clock_tick hook may draw the
// time left; the screen is shown again when it has.
void GET_KEY(std::uint8_t& ch, std::uint8_t& key, bool& extended);

// Reads keys, dropping characters of code 32 and above, until a control character or an
// extended key comes; returns its code (the scan code for an extended key).
std::uint8_t READ_COMMAND_KEY();

// Waits until a key with a non-zero code is read (an extended key is consumed whole).
void WAIT_ANY_KEY();

// Reads keys while any are waiting.
void FLUSH_KEYS();

// One key without watching the test time limit (the button boxes and the waits above read
// their keys this way).
platform::Key read_key();

// Hands a pending interrupt, if any, to the toolkit's on_interrupt hook; true when there was
// one. Long work that waits for no key calls it to notice Ctrl-Break.
bool poll_interrupt();

}  // namespace ui
