/*
 * Checks how OptionsApplier carries saved player options over to the renderer's quality and the
 * audio gains. The order matters: the applier is made first, options are saved afterwards, and
 * apply then acts on what differs. The quality, the volumes and the options are static state
 * shared by the whole process, so the fixture sets them before each test and puts them back after
 * it.
 */
#include "platform/app/OptionsApplier.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"

using namespace platform;

namespace {

// Headless: what is saved is in force for the run only, and applied from there.
class OptionsApplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setHeadless(true);
    PlayerOptions::reset();
    GraphicsQuality::setQuality(Quality::Medium);
    AudioSystem::setEffectsVolume(1.0f);
    AudioSystem::setMusicVolume(1.0f);
  }
  // Headless is switched off last, so the options are still reset under the mode in which the test
  // saved them.
  void TearDown() override {
    GraphicsQuality::setQuality(Quality::Medium);
    AudioSystem::setEffectsVolume(1.0f);
    AudioSystem::setMusicVolume(1.0f);
    PlayerOptions::reset();
    Application::setHeadless(false);
  }
};

TEST_F(OptionsApplierTest, WhatChangedIsAppliedAtTheNextFrame) {
  // Made before the save, so the options it compares with are the ones from before the change.
  OptionsApplier applier(nullptr);
  PlayerOptions o;
  o.quality = PlayerOptions::Quality::High;
  o.effectsVolume = 0.3f;
  o.musicVolume = 0.6f;
  PlayerOptions::save(o);
  EXPECT_EQ(GraphicsQuality::current().level, Quality::Medium) << "nothing before the frame";
  applier.apply();
  EXPECT_EQ(GraphicsQuality::current().level, Quality::High);
  EXPECT_FLOAT_EQ(AudioSystem::groupGain(AudioSource::Group::Effects), 0.3f);
  EXPECT_FLOAT_EQ(AudioSystem::groupGain(AudioSource::Group::Music), 0.6f);
}

TEST_F(OptionsApplierTest, WhatDidNotChangeIsLeftAsTheCommandLineOrTheGameSetIt) {
  OptionsApplier applier(nullptr);
  // The saved options below leave quality at its default, the same as before the save. Apply
  // therefore sees no change in it and must not put Medium back over this Low.
  GraphicsQuality::setQuality(Quality::Low);  // chosen elsewhere
  PlayerOptions o;
  o.musicVolume = 0.5f;
  PlayerOptions::save(o);
  applier.apply();
  EXPECT_EQ(GraphicsQuality::current().level, Quality::Low);
  EXPECT_FLOAT_EQ(AudioSystem::groupGain(AudioSource::Group::Music), 0.5f);
}

TEST(OptionsApplierQuality, EveryPlayerLevelIsTheRenderersSameLevel) {
  EXPECT_EQ(OptionsApplier::renderQuality(PlayerOptions::Quality::Low), Quality::Low);
  EXPECT_EQ(OptionsApplier::renderQuality(PlayerOptions::Quality::Medium), Quality::Medium);
  EXPECT_EQ(OptionsApplier::renderQuality(PlayerOptions::Quality::High), Quality::High);
}

}  // namespace
