/*
 * Hands short tone sequences to the platform speaker through one shared helper, which takes the
 * sequence length from the array type.
 */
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

}  // namespace ui
