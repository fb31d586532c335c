/*
 * Gives each test clean process-wide state and keeps pointers to the doubles it observes: the
 * adverts shown, the lines logged and the sounds played. Tests advance time only through frames(),
 * in steps of a sixtieth of a second. Derived fixtures must call this SetUp first, since it resets
 * the engine and with it the scene.
 */
#pragma once
// Shared set-up of the menu tests: a fresh engine and in-memory store, a
// recording advert service, the sound registry and a log catcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/AudioManagerMM.h"
#include "platform/ads/RecordingAds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Time::reset();
    platform::PreferenceStore::openInMemory();
    auto recording = std::make_unique<RecordingAds>();
    // Taken before the move, because the advert service owns the object from then on. The pointer
    // is for use only until TearDown installs another service.
    ads = recording.get();
    platform::AdService::install(std::move(recording));
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    platform::Log::setSink([this](const std::string& line) { log.push_back(line); });
    makeSounds();
  }

  void TearDown() override {
    platform::Log::setSink(nullptr);
    platform::AdService::install(std::make_unique<platform::NoAdService>());
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::get().frame(1.0f / 60.0f);
  }

  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  // Whether `source` was played since the last call (stops it again).
  static bool played(platform::AudioSource* source) {
    const bool playing = source->isPlaying();
    source->stop();
    return playing;
  }

  platform::SceneObject& object(const std::string& name, platform::SceneObject* parent = nullptr) {
    return platform::SceneObject::create(name, parent);
  }

  RecordingAds* ads = nullptr;
  std::vector<std::string> log;
  AudioManagerMM* sounds = nullptr;

 private:
  void makeSounds() {
    auto clip = std::make_shared<platform::AudioClip>();
    // Silent but not empty, so that a source just started still counts as playing when played()
    // looks.
    clip->samples.assign(44100, 0);
    auto& registry = object("AudioManagerMM");
    sounds = &registry.add<AudioManagerMM>();
    const auto source = [&](const char* name) {
      auto& s = object(name, &registry).add<platform::AudioSource>();
      s.clip = clip;
      return &s;
    };
    sounds->btnClickSound = source("btnClickSound");
    sounds->unlockTruckSound = source("unlockTruckSound");
  }
};
