// The PC speaker helpers. The three beeps and a refused key's click are named signals the user
// hears (the terminal bell, at most a few a second); a bare TONE, such as a progress click,
// stays silent on a terminal. Tones do not hold the program up: a bell has no length, and
// waiting would only eat into a test's time.
#pragma once

namespace ui {

void TONE(unsigned frequency, unsigned milliseconds);
void BEEP_ERROR();  // 1000 Hz 100 ms, 734 Hz 100 ms
void BEEP_DONE();   // 500 Hz 100 ms, 1000 Hz 100 ms
void BEEP_LOW();    // 50 Hz 200 ms
void CLICK();       // 500 Hz 1 ms: a key the editor refuses

}  // namespace ui
