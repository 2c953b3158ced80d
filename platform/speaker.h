// The PC speaker. Named signals (an error beep, a finished job) become the terminal bell, at
// most one per signal and a few a second; bare tones (progress clicks) are silent.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

struct Tone {
  unsigned hz = 0;
  unsigned ms = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays a sequence of tones; `named` marks a signal the user should hear.
  virtual void play(std::span<const Tone> tones, bool named) = 0;
};

class Console;
class Clock;
// Rings the bell through the terminal (BEL on standard output), at most once per 300 ms;
// `enabled` false keeps it silent (setting ZUL_SOUND=off).
std::unique_ptr<Speaker> make_bell_speaker(Clock& clock, bool enabled);

// Records every tone for tests.
class RecordingSpeaker final : public Speaker {
 public:
  struct Played {
    std::vector<Tone> tones;
    bool named = false;
  };
  void play(std::span<const Tone> tones, bool named) override {
    played.push_back({{tones.begin(), tones.end()}, named});
  }
  std::vector<Played> played;
};

}  // namespace platform
