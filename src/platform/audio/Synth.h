#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip;

// The small synthesizer the sound bank makes its clips with: tones of simple
// waves under envelopes, noise, one-pole filters and a note sequencer, mixed
// into one float buffer. Layers are made as separate Synths (to filter one
// part alone) and mixed together. A looping buffer mixes circularly (a tail
// past the end wraps to the start) and filters circularly, so its end joins
// its start; loop frequencies should fit whole cycles into the length.
class Synth {
 public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  // Attack, decay to the sustain level while held, release after the note.
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
  };
  struct Voice {
    Wave wave = Wave::Sine;
    Envelope envelope;
    float gain = 0.5f;
    float detune = 0.0f;  // cents of a second oscillator beside the first; 0: none
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
  };
  // A note of a sequence, in beats; midi < 0 is a rest.
  struct Note {
    float beat = 0.0f;
    float beats = 1.0f;
    int midi = -1;
  };

  Synth(float seconds, bool loop, int sampleRate = 48000, std::uint32_t seed = 1);

  float seconds() const;
  int sampleRate() const { return rate_; }
  const std::vector<float>& samples() const { return buffer_; }

  // A tone from `start` held `duration` seconds (its release follows),
  // gliding from `fromHz` to `toHz` over the held part.
  void tone(const Voice& voice, float start, float duration, float fromHz, float toHz);
  void tone(const Voice& voice, float start, float duration, float hz) { tone(voice, start, duration, hz, hz); }
  // White noise under an envelope.
  void noise(float start, float duration, float gain, const Envelope& envelope);
  // Notes at `bpm` from `start` seconds.
  void sequence(const Voice& voice, const std::vector<Note>& notes, float bpm, float start = 0.0f);

  // A raised-cosine blip `width` seconds wide, centred on `at`: a firing's push of gas.
  void pulse(float at, float width, float gain);

  void lowpass(float hz);
  void highpass(float hz);
  // Two-pole band-pass (constant peak gain) at `hz`, of quality `q`.
  void bandpass(float hz, float q);
  // Multiplies by 1 - depth * (0.5 + 0.5 sin): a throb at `hz`.
  void tremolo(float hz, float depth);
  void mix(const Synth& other, float gain = 1.0f);

  // Scaled so the loudest sample is `peak` (silence stays silent), as 16-bit PCM.
  std::shared_ptr<AudioClip> clip(std::string name, float peak) const;

  // "C4 E4:0.5 - F#4+A4:2 | Bb3": notes one after another, each lasting its
  // beats (default 1); "-" or "R" rests; "+" stacks a chord; "|" is a bar
  // line for the reader. A token that is not a note is logged and skipped.
  static std::vector<Note> notes(std::string_view text);
  static float frequency(int midi);

 private:
  void add(int index, float value);
  float random();

  int rate_;
  bool loop_;
  std::uint32_t seed_;
  std::vector<float> buffer_;
};

}  // namespace platform
