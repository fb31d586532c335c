/*
 * Builds sound in a float buffer: oscillators and pulses are added sample by sample, filters and
 * tremolo rework the buffer in place, and clip() scales a copy to 16-bit. Order matters, because a
 * filter touches only what has been added before it. Tones, noise and pulses all write through
 * add(), which wraps in a loop and drops what falls outside otherwise. Noise draws from one
 * running seed, so the same calls in the same order give the same samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Smooths the jump of a square or saw edge over a sample (polyBLEP), which
// keeps high notes from aliasing into a buzz.
float blep(float t, float dt) {
  // Just after the wrap the correction climbs from -1 to 0, just before it from 0 to 1. A saw at
  // phase 0 thus gives -1 + 1 = 0, the middle of its jump. With dt 0 neither branch is taken, so
  // nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// sin(2 pi cycles) from a table: the bank's tunes call it millions of times.
float sine(float cycles) {
  constexpr int kSize = 4096;
  // The extra entry lets the interpolation read i + 1 at the last step.
  static const auto table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTau * i / kSize);
    return t;
  }();
  const float x = (cycles - std::floor(cycles)) * kSize;
  // A tiny negative input can round up to a full cycle, x = 4096; the clamp then gives i = 4095
  // and f = 1, still inside the table.
  const int i = std::min(static_cast<int>(x), kSize - 1);
  const float f = x - static_cast<float>(i);
  return table[static_cast<std::size_t>(i)] * (1.0f - f) + table[static_cast<std::size_t>(i) + 1] * f;
}

// The release falls from the level reached when the note ended, not from the sustain level. With
// attack 0.01, release 0.02 and a note held 0.005, the level at 0.015 is 0.5 * 0.5 = 0.25.
float level(const Synth::Envelope& e, float t, float held) {
  auto during = [&e](float at) {
    if (at < e.attack) return at / e.attack;
    if (at < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (at - e.attack) / e.decay;
    // Without a decay the sustain level is ignored and the tone holds at full.
    return e.decay > 0.0f ? e.sustain : 1.0f;
  };
  if (t < held) return during(t);
  if (e.release <= 0.0f) return 0.0f;
  return during(held) * std::max(0.0f, 1.0f - (t - held) / e.release);
}
}  // namespace

// A zero seed would keep the xorshift in random() at zero for good. At least one sample is kept,
// so add() never takes a remainder by zero.
Synth::Synth(float seconds, bool loop, int sampleRate, std::uint32_t seed)
    : rate_(sampleRate),
      loop_(loop),
      seed_(seed ? seed : 1),
      buffer_(static_cast<std::size_t>(std::max(1L, std::lround(seconds * sampleRate))), 0.0f) {}

float Synth::seconds() const { return static_cast<float>(buffer_.size()) / rate_; }

void Synth::add(int index, float value) {
  const int n = static_cast<int>(buffer_.size());
  if (loop_) {
    index %= n;
    // The remainder keeps the sign of a negative index: -1 in a buffer of 48000 becomes 47999.
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  buffer_[static_cast<std::size_t>(index)] += value;
}

float Synth::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_) / 2147483648.0f - 1.0f;
}

void Synth::tone(const Voice& voice, float start, float duration, float fromHz, float toHz) {
  const int first = static_cast<int>(std::lround(start * rate_));
  const int count = static_cast<int>(std::lround((duration + voice.envelope.release) * rate_));
  // A ratio of 0 means no second oscillator; 1200 cents would give 2, an octave up.
  const float ratio = voice.detune != 0.0f ? std::exp2(voice.detune / 1200.0f) : 0.0f;
  float phase[2] = {0.0f, 0.25f};
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate_;
    const float amp = level(voice.envelope, t, duration) * voice.gain;
    // The glide ends with the held part, so the release stays at toHz.
    float hz = fromHz + (toHz - fromHz) * std::min(duration > 0.0f ? t / duration : 1.0f, 1.0f);
    // ln 2 / 12: a few tenths of a semitone are near enough linear.
    if (voice.vibratoDepth != 0.0f) hz *= 1.0f + 0.05776f * voice.vibratoDepth * sine(voice.vibratoHz * t);
    float sum = 0.0f;
    const int oscillators = ratio > 0.0f ? 2 : 1;
    for (int o = 0; o < oscillators; ++o) {
      // Half a cycle a sample is the highest pitch the rate can carry, and the cap lets one
      // subtraction bring the phase back below 1.
      const float dt = std::min(hz * (o ? ratio : 1.0f) / rate_, 0.5f);
      const float p = phase[o];
      switch (voice.wave) {
        case Wave::Sine: sum += sine(p); break;
        case Wave::Triangle: sum += 4.0f * std::abs(p - 0.5f) - 1.0f; break;
        case Wave::Saw: sum += 2.0f * p - 1.0f - blep(p, dt); break;
        case Wave::Square: {
          // The phase counted from the falling edge at 0.5, so that edge is smoothed too: p = 0.6
          // gives 0.1.
          const float half = p + 0.5f >= 1.0f ? p - 0.5f : p + 0.5f;
          sum += (p < 0.5f ? 1.0f : -1.0f) + blep(p, dt) - blep(half, dt);
          break;
        }
        case Wave::Noise: sum += random(); break;
      }
      phase[o] += dt;
      if (phase[o] >= 1.0f) phase[o] -= 1.0f;
    }
    if (amp != 0.0f) add(first + i, amp * sum / oscillators);
  }
}

void Synth::noise(float start, float duration, float gain, const Envelope& envelope) {
  Voice v;
  v.wave = Wave::Noise;
  v.envelope = envelope;
  v.gain = gain;
  tone(v, start, duration, 0.0f);
}

void Synth::sequence(const Voice& voice, const std::vector<Note>& notes, float bpm, float start) {
  const float beat = 60.0f / bpm;
  for (const Note& n : notes) {
    // A little air between notes, so repeated ones are heard as two.
    if (n.midi >= 0) tone(voice, start + n.beat * beat, n.beats * beat * 0.9f, frequency(n.midi));
  }
}

void Synth::lowpass(float hz) {
  const float a = 1.0f - std::exp(-kTau * hz / rate_);
  float y = 0.0f;
  // A loop is run through twice so the filter starts where its end left it.
  for (int pass = loop_ ? 0 : 1; pass < 2; ++pass) {
    for (float& x : buffer_) {
      y += a * (x - y);
      // The first pass over a loop only settles y; the samples must stay as they were for the
      // second.
      if (pass == 1) x = y;
    }
  }
}

void Synth::pulse(float at, float width, float gain) {
  const int half = std::max(1, static_cast<int>(std::lround(width * rate_ / 2.0f)));
  const int centre = static_cast<int>(std::lround(at * rate_));
  // The sine's argument runs from -0.25 to 0.75 cycles, so the blip is 0 at both ends and reaches
  // gain at the centre.
  for (int i = -half; i <= half; ++i) add(centre + i, gain * (0.5f + 0.5f * sine(0.25f + 0.5f * i / half)));
}

void Synth::bandpass(float hz, float q) {
  // Kept below half the sample rate: at 48000 the centre goes no higher than 21600 Hz.
  const float w = kTau * std::min(hz, 0.45f * rate_) / rate_;
  const float alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  const float b0 = alpha / a0, a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  for (int pass = loop_ ? 0 : 1; pass < 2; ++pass) {
    for (float& x : buffer_) {
      const float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
      x2 = x1;
      // The input has to be saved before the output overwrites it below.
      x1 = x;
      y2 = y1;
      y1 = y;
      if (pass == 1) x = y;
    }
  }
}

// What the low-pass removes is what remains here, hence the copy taken before it runs.
void Synth::highpass(float hz) {
  std::vector<float> dry = buffer_;
  lowpass(hz);
  for (std::size_t i = 0; i < buffer_.size(); ++i) buffer_[i] = dry[i] - buffer_[i];
}

void Synth::tremolo(float hz, float depth) {
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    const float t = static_cast<float>(i) / rate_;
    buffer_[i] *= 1.0f - depth * (0.5f + 0.5f * sine(hz * t));
  }
}

void Synth::mix(const Synth& other, float gain) {
  // The longer buffer's tail is left alone or ignored; nothing wraps here, even in a loop.
  const std::size_t n = std::min(buffer_.size(), other.buffer_.size());
  for (std::size_t i = 0; i < n; ++i) buffer_[i] += gain * other.buffer_[i];
}

std::shared_ptr<AudioClip> Synth::clip(std::string name, float peak) const {
  float loudest = 0.0f;
  for (float x : buffer_) loudest = std::max(loudest, std::abs(x));
  const float k = loudest > 0.0f ? peak / loudest : 0.0f;
  auto out = std::make_shared<AudioClip>();
  out->name = std::move(name);
  out->sampleRate = rate_;
  out->samples.reserve(buffer_.size());
  for (float x : buffer_)
    out->samples.push_back(static_cast<short>(std::lround(std::clamp(x * k, -1.0f, 1.0f) * 32767.0f)));
  return out;
}

float Synth::frequency(int midi) { return 440.0f * std::exp2((midi - 69) / 12.0f); }

std::vector<Synth::Note> Synth::notes(std::string_view text) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::vector<Note> out;
  float beat = 0.0f;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t end = std::min(text.find_first_of(" \t\n", i), text.size());
    if (end == i) break;
    const std::string_view token = text.substr(i, end - i);
    i = end;
    if (token == "|") continue;  // a bar line, for the reader
    const std::size_t colon = token.find(':');
    std::string_view pitches = token.substr(0, colon);
    float beats = 1.0f;
    bool valid = !pitches.empty();
    if (colon != std::string_view::npos) {
      const std::string length(token.substr(colon + 1));
      char* stop = nullptr;
      beats = std::strtof(length.c_str(), &stop);
      valid = valid && !length.empty() && *stop == '\0' && beats > 0.0f;
    }
    std::vector<int> chord;
    if (valid && pitches != "-" && pitches != "R") {
      // The <= lets a trailing "+" yield an empty name, so "C4+" is rejected.
      for (std::size_t at = 0; valid && at <= pitches.size();) {
        const std::size_t plus = std::min(pitches.find('+', at), pitches.size());
        const std::string_view name = pitches.substr(at, plus - at);
        at = plus + 1;
        valid = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'G';
        if (!valid) break;
        int semitone = kSemitone[name[0] - 'A'];
        std::size_t k = 1;
        if (name[k] == '#')
          ++semitone, ++k;
        else if (name[k] == 'b')
          --semitone, ++k;
        // The length test comes first, so "C#" fails before a character past its end is read.
        // Octaves are a single digit.
        valid = k + 1 == name.size() && std::isdigit(static_cast<unsigned char>(name[k]));
        // F#4 gives 12 * 5 + 6 = 66.
        if (valid) chord.push_back(12 * (name[k] - '0' + 1) + semitone);
      }
    }
    if (!valid) {
      Log::line("Synth: \"{}\" is not a note; skipped", token);
      continue;
    }
    for (int midi : chord) out.push_back({beat, beats, midi});
    // A rest leaves the chord empty and only moves the beat on; a rejected token takes no time at
    // all.
    beat += beats;
  }
  return out;
}

}  // namespace platform
