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
#include "platform/audio/CueSounds.h"
#include "platform/audio/SoundDesign.h"
#include "platform/audio/WorldSounds.h"
#include "platform/audio/EngineLayers.h"
#include "platform/audio/MusicTunes.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using namespace design;

// How to make a sound, and how long it is without making it.
struct Recipe {
  float seconds;
  std::function<Clip(float seconds)> make;
};

const std::map<std::string, Recipe>& recipes() {
  static const auto table = [] {
    std::map<std::string, Recipe> r{
        {"click", {0.06f, CueSounds::click}},
        {"typing", {0.06f, CueSounds::typing}},
        {"footstep", {0.18f, CueSounds::footstep}},
        {"door-open", {0.9f, CueSounds::doorOpen}},
        {"door-close", {0.7f, CueSounds::doorClose}},
        {"coin", {0.45f, CueSounds::coin}},
        {"checkpoint", {1.0f, CueSounds::checkpoint}},
        {"checkpost", {1.8f, CueSounds::checkpost}},
        {"unlock", {1.5f, CueSounds::unlock}},
        {"complete", {2.8f, CueSounds::complete}},
        {"fail", {3.0f, CueSounds::fail}},
        {"splash", {1.6f, CueSounds::splash}},
        {"horn", {1.0f, BusSounds::horn}},
        {"skid", {1.0f, BusSounds::skid}},
        {"reverse-beep", {1.0f, BusSounds::reverseBeep}},
        {"indicator", {0.8f, BusSounds::indicator}},
        {"air-brake", {0.9f, BusSounds::airBrake}},
        {"rolling", {1.0f, BusSounds::rolling}},
        {"rolling-gravel", {1.0f, BusSounds::rollingGravel}},
        {"impact", {0.5f, BusSounds::impact}},
        {"city-ambience", {8.0f, WorldSounds::cityAmbience}},
        {"wind", {8.0f, WorldSounds::wind}},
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

void SoundBank::setSilent(bool silent) {
  // Clips made the other way are forgotten: a run that starts to listen gets real ones.
  std::lock_guard lock(bank().mutex);
  if (silentRun != silent) bank().clips.clear();
  silentRun = silent;
}

std::vector<std::string> SoundBank::names() {
  std::vector<std::string> all;
  for (const auto& [name, recipe] : recipes()) all.push_back(name);
  return all;
}

}  // namespace platform
