#include "ui/sound.h"

#include <array>

#include "platform/platform.h"

namespace ui {
namespace {

// A true `named` marks a signal beep, a false one a bare tone.
template <std::size_t N>
void play(const std::array<platform::Tone, N>& tones, bool named) {
  platform::current().speaker->play(tones, named);
}

}  // namespace

void TONE(unsigned frequency, unsigned milliseconds) {
  play(std::array{platform::Tone{frequency, milliseconds}}, false);
}

void BEEP_ERROR() { play(std::array{platform::Tone{1000, 100}, platform::Tone{734, 100}}, true); }
void BEEP_DONE() { play(std::array{platform::Tone{500, 100}, platform::Tone{1000, 100}}, true); }
void BEEP_LOW() { play(std::array{platform::Tone{50, 200}}, true); }
// On the PC the click was heard; a terminal has only its bell for it, and a refused key that
// gives no sign leaves the user wondering why the field does not take it.
void CLICK() { play(std::array{platform::Tone{500, 1}}, true); }

}  // namespace ui
