#include "platform/audio/SoundBank.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/BusSounds.h"
#include "platform/audio/SoundDesign.h"
#include "platform/audio/EngineLayers.h"
#include "platform/audio/MusicTunes.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using namespace design;

void thunk(Synth& s, float at, float gain) {
  s.tone(voice(Wave::Sine, gain, hit(0.12f)), at, 0.12f, 110.0f, 45.0f);
  Synth body(s.seconds(), false, s.sampleRate(), 7);
  body.noise(at, 0.06f, gain * 0.8f, hit(0.06f));
  body.lowpass(400.0f);
  s.mix(body);
}

void hiss(Synth& s, float at, float duration, float gain) {
  Synth air(s.seconds(), false, s.sampleRate(), 11);
  air.noise(at, duration, gain, {0.03f, 0.0f, 1.0f, duration * 0.3f});
  air.highpass(1500.0f);
  air.lowpass(6000.0f);
  s.mix(air);
}

Clip click(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Sine, 0.8f, hit(0.03f)), 0.0f, 0.03f, 2200.0f, 1400.0f);
  Synth tick(s.seconds(), false, s.sampleRate(), 3);
  tick.noise(0.0f, 0.01f, 0.4f, hit(0.01f));
  tick.highpass(3000.0f);
  s.mix(tick);
  return s.clip("click", 0.7f);
}

Clip doorOpen(float seconds) {
  Synth s(seconds, false);
  hiss(s, 0.0f, 0.65f, 0.6f);
  thunk(s, 0.68f, 0.7f);
  return s.clip("door-open", 0.7f);
}

Clip doorClose(float seconds) {
  Synth s(seconds, false);
  thunk(s, 0.0f, 0.9f);
  hiss(s, 0.12f, 0.35f, 0.25f);
  return s.clip("door-close", 0.75f);
}

Clip coin(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Square, 0.35f, {0.002f, 0.0f, 1.0f, 0.01f}), 0.0f, 0.07f, 987.8f);
  s.tone(voice(Wave::Square, 0.35f, {0.002f, 0.33f, 0.0f, 0.0f}), 0.075f, 0.34f, 1318.5f);
  s.lowpass(5000.0f);
  return s.clip("coin", 0.6f);
}

Clip checkpoint(float seconds) {
  Synth s(seconds, false);
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < 4; ++i) {
    s.tone(voice(Wave::Triangle, 0.4f, hit(i == 3 ? 0.4f : 0.12f)), 0.08f * i, i == 3 ? 0.4f : 0.12f, notes[i]);
  }
  return s.clip("checkpoint", 0.65f);
}

void bell(Synth& s, float at, float hz, float gain) {
  // Inharmonic partials, the higher dying sooner: what makes it a bell.
  const float partials[][3] = {{1.0f, 1.0f, 0.9f}, {2.0f, 0.5f, 0.6f}, {2.76f, 0.35f, 0.4f}, {5.4f, 0.2f, 0.2f}};
  for (const auto& p : partials) s.tone(voice(Wave::Sine, gain * p[1], hit(p[2])), at, p[2], hz * p[0]);
}

Clip checkpost(float seconds) {
  Synth s(seconds, false);
  bell(s, 0.0f, 880.0f, 0.5f);
  bell(s, 0.35f, 698.5f, 0.5f);
  return s.clip("checkpost", 0.65f);
}

Clip unlock(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Sine, 0.4f, {0.01f, 0.0f, 1.0f, 0.05f}), 0.0f, 0.28f, 400.0f, 1600.0f);
  const Voice chime = voice(Wave::Triangle, 0.3f, {0.01f, 0.5f, 0.3f, 0.1f});
  for (float hz : {523.3f, 659.3f, 784.0f, 1046.5f}) s.tone(chime, 0.3f, 0.5f, hz);
  return s.clip("unlock", 0.65f);
}

Voice brass() { return voice(Wave::Saw, 0.35f, {0.02f, 0.1f, 0.8f, 0.15f}, 8.0f); }

Clip complete(float seconds) {
  Synth s(seconds, false);
  const float bpm = 150.0f;
  s.sequence(brass(), Synth::notes("G4:0.5 C5:0.5 E5:0.5 G5 E5:0.5 G5:3"), bpm);
  s.sequence(brass(), Synth::notes("-:3 C4+E4+G4:3"), bpm);
  s.sequence(voice(Wave::Sine, 0.5f, hit(0.3f)), Synth::notes("C3:3 C3:3"), bpm);
  s.lowpass(3000.0f);
  return s.clip("complete", 0.8f);
}

Clip fail(float seconds) {
  Synth s(seconds, false);
  Voice trombone = voice(Wave::Saw, 0.45f, {0.04f, 0.1f, 0.8f, 0.2f}, 6.0f);
  s.sequence(trombone, Synth::notes("G4 F#4 F4"), 120.0f);
  trombone.vibratoHz = 5.0f;
  trombone.vibratoDepth = 0.4f;
  s.tone(trombone, 1.5f, 1.0f, 329.6f);
  s.lowpass(1200.0f);
  return s.clip("fail", 0.75f);
}

Clip footstep(float seconds) {
  Synth s(seconds, false, kRate, 13);
  s.noise(0.0f, 0.1f, 1.0f, {0.002f, 0.08f, 0.0f, 0.02f});
  s.lowpass(600.0f);
  s.tone(voice(Wave::Sine, 0.6f, hit(0.08f)), 0.0f, 0.08f, 90.0f, 60.0f);
  return s.clip("footstep", 0.6f);
}

Clip typing(float seconds) {
  Synth s(seconds, false, kRate, 19);
  s.noise(0.0f, 0.015f, 0.8f, hit(0.015f));
  s.highpass(2000.0f);
  s.tone(voice(Wave::Sine, 0.3f, hit(0.02f)), 0.0f, 0.02f, 1500.0f);
  return s.clip("typing", 0.5f);
}

// How to make a sound, and how long it is without making it.
struct Recipe {
  float seconds;
  std::function<Clip(float seconds)> make;
};

const std::map<std::string, Recipe>& recipes() {
  static const auto table = [] {
    std::map<std::string, Recipe> r{
        {"click", {0.06f, click}},          {"horn", {1.0f, BusSounds::horn}},
        {"door-open", {0.9f, doorOpen}},    {"door-close", {0.7f, doorClose}},
        {"coin", {0.45f, coin}},            {"checkpoint", {0.65f, checkpoint}},
        {"checkpost", {1.3f, checkpost}},   {"unlock", {0.95f, unlock}},
        {"complete", {2.8f, complete}},     {"fail", {2.7f, fail}},
        {"skid", {1.0f, BusSounds::skid}},        {"air-brake", {0.9f, BusSounds::airBrake}},
        {"rolling", {1.0f, BusSounds::rolling}},  {"impact", {0.5f, BusSounds::impact}},
        {"reverse-beep", {1.0f, BusSounds::reverseBeep}}, {"footstep", {0.18f, footstep}},
        {"indicator", {0.8f, BusSounds::indicator}},   {"typing", {0.06f, typing}},
    };
    for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
      for (bool load : {false, true}) {
        r[EngineLayers::clipName(layer, load)] = {1.0f, [layer, load](float seconds) { return EngineLayers::make(layer, load, seconds); }};
      }
    }
    r["engine-whine"] = {1.0f, EngineLayers::whine};
    for (const std::string& name : MusicTunes::names()) {
      r[name] = {MusicTunes::seconds(name), [name](float seconds) { return MusicTunes::make(name, seconds); }};
    }
    return r;
  }();
  return table;
}

std::atomic<bool> silentRun{false};

// One slot a clip; the first caller makes it outside the lock, so clips
// asked for from several threads are synthesized side by side.
struct Bank {
  std::mutex mutex;
  std::map<std::string, std::shared_future<std::shared_ptr<const AudioClip>>> clips;
};
Bank& bank() {
  static Bank b;
  return b;
}

std::shared_ptr<const AudioClip> make(const std::string& name) {
  const auto& r = recipes();
  if (auto it = r.find(name); it != r.end()) {
    if (!silentRun) return it->second.make(it->second.seconds);
    auto unmade = std::make_shared<AudioClip>();
    unmade->name = name;
    unmade->sampleRate = kRate;
    unmade->unmadeFrames = static_cast<std::size_t>(std::max(1L, std::lround(it->second.seconds * kRate)));
    return unmade;
  }
  Log::line("SoundBank: no sound named \"{}\"; it stays silent", name);
  auto silence = std::make_shared<AudioClip>();
  silence->name = name;
  silence->sampleRate = kRate;
  silence->samples.assign(kRate / 10, 0);
  return silence;
}
}  // namespace

bool SoundBank::has(const std::string& name) { return recipes().count(name) > 0; }

std::shared_ptr<const AudioClip> SoundBank::get(const std::string& name) {
  Bank& b = bank();
  std::promise<std::shared_ptr<const AudioClip>> made;
  std::shared_future<std::shared_ptr<const AudioClip>> slot;
  bool mine = false;
  {
    std::lock_guard lock(b.mutex);
    auto it = b.clips.find(name);
    if (it == b.clips.end()) {
      slot = made.get_future().share();
      b.clips.emplace(name, slot);
      mine = true;
    } else {
      slot = it->second;
    }
  }
  if (mine) made.set_value(make(name));
  return slot.get();
}

void SoundBank::prefetch(const std::vector<std::string>& names) {
  if (silentRun) return;
  std::vector<std::future<std::shared_ptr<const AudioClip>>> running;
  for (const std::string& name : names) running.push_back(WorkerPool::instance().submit([name] { return get(name); }));
  for (auto& r : running) WorkerPool::instance().wait(r);
}

void SoundBank::setSilent(bool silent) { silentRun = silent; }

std::vector<std::string> SoundBank::names() {
  std::vector<std::string> all;
  for (const auto& [name, recipe] : recipes()) all.push_back(name);
  return all;
}

}  // namespace platform
