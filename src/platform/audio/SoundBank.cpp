#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/audio/BusSounds.h"
#include "platform/audio/EngineLayers.h"
#include "platform/audio/FluidRenderer.h"
#include "platform/audio/SoundDesign.h"
#include "platform/audio/Synth.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using namespace design;

using Recipe = SoundBank::Recipe;

// The names in the order added, for the sounds wanted first.
struct Recipes {
  std::map<std::string, Recipe> byName;
  std::vector<std::string> order;
};

// The vehicle's own sounds; the game adds the rest at start.
Recipes builtIn() {
  Recipes r;
  r.byName = {
      {"horn", {1.0f, BusSounds::horn, {}}},
      {"skid", {1.0f, BusSounds::skid, {}}},
      {"reverse-beep", {1.0f, BusSounds::reverseBeep, {}}},
      {"indicator", {0.8f, BusSounds::indicator, {}}},
      {"air-brake", {0.9f, BusSounds::airBrake, {}}},
      {"rolling", {1.0f, BusSounds::rolling, {}}},
      {"rolling-gravel", {1.0f, BusSounds::rollingGravel, {}}},
      {"rolling-mud", {1.0f, BusSounds::rollingMud, {}}},
      {"impact", {0.5f, BusSounds::impact, {}}},
  };
  for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
    for (bool load : {false, true}) {
      r.byName[EngineLayers::clipName(layer, load)] = {
          1.0f, [layer, load](float seconds) { return EngineLayers::make(layer, load, seconds); }, {}};
    }
  }
  r.byName["engine-whine"] = {1.0f, EngineLayers::whine, {}};
  for (const auto& [name, recipe] : r.byName) r.order.push_back(name);
  return r;
}

// The bank's tables are never destroyed: a clip asked for soon may still be
// in the making on a worker while the process exits.
Recipes& table() {
  static Recipes& r = *new Recipes(builtIn());
  return r;
}
const std::map<std::string, Recipe>& recipes() { return table().byName; }

bool isTune(const std::string& name) {
  const auto& r = recipes();
  const auto it = r.find(name);
  return it != r.end() && it->second.warm.tune;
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

void SoundBank::add(const std::string& name, Recipe recipe) {
  Recipes& r = table();
  if (!r.byName.count(name)) r.order.push_back(name);
  r.byName[name] = std::move(recipe);
}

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
    if (!recipe.warm.tune && recipe.warm.ahead) effects.push_back(name);
  }
  return effects;
}

std::vector<std::string> SoundBank::warmUp() {
  std::vector<std::string> names;
  const auto add = [&names](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  const Recipes& r = table();
  for (const std::string& name : r.order) {
    if (r.byName.at(name).warm.first) add(name);
  }
  for (const std::string& name : r.order) {
    if (r.byName.at(name).warm.tune) add(name);
  }
  for (const std::string& name : effectsMadeAhead()) add(name);
  return names;
}

}  // namespace platform
