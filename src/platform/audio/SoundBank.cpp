#include "platform/audio/SoundBank.h"

#include <algorithm>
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
#include "platform/audio/EngineLayers.h"
#include "platform/audio/FluidRenderer.h"
#include "platform/audio/MusicTunes.h"
#include "platform/audio/SoundDesign.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WorldSounds.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using namespace design;

// How to make a sound, and how long it is without making it.
struct Recipe {
  float seconds;
  std::function<Clip(float seconds)> make;
  bool madeAhead = true;  // false: made once a scene asks for it
};

// The bank's tables are never destroyed: a clip asked for soon may still be
// in the making on a worker while the process exits.
const std::map<std::string, Recipe>& recipes() {
  static const auto& table = *new std::map<std::string, Recipe>([] {
    std::map<std::string, Recipe> r{
        {"click", {0.06f, CueSounds::click}},
        {"typing", {0.06f, CueSounds::typing}},
        {"grumble", {0.5f, CueSounds::grumble}},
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
        {"rolling-mud", {1.0f, BusSounds::rollingMud}},
        {"impact", {0.5f, BusSounds::impact}},
        // Long loops that only some levels play: each comes in once made.
        {"city-ambience", {8.0f, WorldSounds::cityAmbience, false}},
        {"wind", {8.0f, WorldSounds::wind, false}},
        {"rain", {8.0f, WorldSounds::rain, false}},
    };
    for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
      for (bool load : {false, true}) {
        r[EngineLayers::clipName(layer, load)] = {1.0f, [layer, load](float seconds) {
                                                    return EngineLayers::make(layer, load, seconds);
                                                  }};
      }
    }
    r["engine-whine"] = {1.0f, EngineLayers::whine};
    for (int phrase = 0; phrase < WorldSounds::kSparrowPhrases; ++phrase) {
      r["sparrows-" + std::to_string(phrase)] = {0.9f, [phrase](float seconds) {
                                                   return WorldSounds::sparrows(phrase, seconds);
                                                 }};
    }
    for (const std::string& name : MusicTunes::names()) {
      r[name] = {MusicTunes::seconds(name), [name](float seconds) { return MusicTunes::make(name, seconds); }};
    }
    return r;
  }());
  return table;
}

bool isTune(const std::string& name) {
  static const auto& tunes = *new std::vector<std::string>(MusicTunes::names());
  return std::find(tunes.begin(), tunes.end(), name) != tunes.end();
}

std::atomic<bool> silentRun{false};

// One slot a clip. The clip object is there from the start, knowing its
// length; its maker (the first caller, outside the lock) fills in the
// samples, so clips asked for from several threads are made side by side.
struct Slot {
  std::shared_ptr<AudioClip> clip;
  std::shared_future<void> done;
};
struct Bank {
  std::mutex mutex;
  std::map<std::string, Slot> clips;
};
Bank& bank() {
  static Bank& b = *new Bank;
  return b;
}

std::size_t framesOf(float seconds) { return static_cast<std::size_t>(std::max(1L, std::lround(seconds * kRate))); }

// Finds or opens the slot of `name`; `maker` is set when the caller is to make it.
Slot slot(const std::string& name, std::shared_ptr<std::promise<void>>& maker) {
  Bank& b = bank();
  std::lock_guard lock(b.mutex);
  if (auto it = b.clips.find(name); it != b.clips.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  const auto& r = recipes();
  const auto recipe = r.find(name);
  clip->unmadeFrames = framesOf(recipe != r.end() ? recipe->second.seconds : 0.1f);
  clip->made = false;
  maker = std::make_shared<std::promise<void>>();
  Slot made{clip, maker->get_future().share()};
  b.clips.emplace(name, made);
  return made;
}

void make(const Slot& into, std::promise<void>& done) {
  AudioClip& clip = *into.clip;
  const auto& r = recipes();
  if (auto it = r.find(clip.name); it != r.end()) {
    // A silent run keeps the length and makes nothing.
    if (!silentRun) {
      const std::shared_ptr<AudioClip> made = it->second.make(it->second.seconds);
      clip.samples = std::move(made->samples);
      clip.file = std::move(made->file);  // a tune left on the shelf plays from there
      clip.fileHeader = made->fileHeader;
      if (clip.onDisk()) clip.unmadeFrames = made->unmadeFrames;
    }
  } else {
    Log::line("SoundBank: no sound named \"{}\"; it stays silent", clip.name);
    clip.samples.assign(clip.unmadeFrames, 0);
  }
  clip.made.store(true, std::memory_order_release);
  done.set_value();
}
}  // namespace

bool SoundBank::has(const std::string& name) { return recipes().count(name) > 0; }

std::shared_ptr<const AudioClip> SoundBank::get(const std::string& name) {
  std::shared_ptr<std::promise<void>> maker;
  const Slot s = slot(name, maker);
  if (maker) make(s, *maker);
  s.done.wait();
  return s.clip;
}

std::shared_ptr<const AudioClip> SoundBank::getSoon(const std::string& name) {
  // A headless run's fixed steps outrun the workers: it waits, to sound the same every time.
  if (Application::headless()) return get(name);
  std::shared_ptr<std::promise<void>> maker;
  const Slot s = slot(name, maker);
  if (maker) WorkerPool::instance().submit([s, maker] { make(s, *maker); });
  return s.clip;
}

void SoundBank::prefetch(const std::vector<std::string>& names) {
  if (silentRun) return;
  // The tunes take turns on the one synth: one job makes them in order,
  // with the SoundFont kept loaded, and no other worker waits for its turn.
  // It goes first, as the menu's music is wanted first.
  std::vector<std::string> tunes;
  for (const std::string& name : names) {
    if (isTune(name)) tunes.push_back(name);
  }
  std::vector<std::future<void>> running;
  if (!tunes.empty()) {
    running.push_back(WorkerPool::instance().submit([tunes] {
      const FluidRenderer::Session session;
      for (const std::string& name : tunes) get(name);
    }));
  }
  for (const std::string& name : names) {
    if (!isTune(name)) running.push_back(WorkerPool::instance().submit([name] { get(name); }));
  }
  for (auto& r : running) WorkerPool::instance().wait(r);
}

void SoundBank::setSilent(bool silent) {
  // Clips made the other way are forgotten: a run that starts to listen gets real ones.
  std::lock_guard lock(bank().mutex);
  if (silentRun != silent) bank().clips.clear();
  silentRun = silent;
  FluidRenderer::stopRendering(silent);
}

std::vector<std::string> SoundBank::names() {
  std::vector<std::string> all;
  for (const auto& [name, recipe] : recipes()) all.push_back(name);
  return all;
}

std::vector<std::string> SoundBank::effectsMadeAhead() {
  std::vector<std::string> effects;
  for (const auto& [name, recipe] : recipes()) {
    if (!isTune(name) && recipe.madeAhead) effects.push_back(name);
  }
  return effects;
}

}  // namespace platform
