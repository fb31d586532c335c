/*
 * Checks that the music group's gain falls while a listed dialog is active and rises again
 * afterwards, with the effects group unchanged. Dialogs are plain scene objects switched on and
 * off, and the gain is read after stepping the engine.
 */
#include "audio/MusicDucking.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

using platform::AudioSource;
using platform::AudioSystem;
using platform::Engine;
using platform::SceneObject;

class MusicDuckingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    platform::Application::setHeadless(true);
    Engine::get().service<AudioSystem>();
  }
  // The ducked setting is static, so it is cleared here to keep a dip from one test out of the
  // next.
  void TearDown() override {
    Engine::reset();
    platform::Application::setHeadless(false);
    AudioSystem::setMusicDucked(false);
  }
  static void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) Engine::get().frame(1.0f / 60.0f);
  }
  static float music() { return AudioSystem::groupGain(AudioSource::Group::Music); }
};

TEST_F(MusicDuckingTest, MusicDipsWhileADialogIsUpAndComesBack) {
  SceneObject& dialog = SceneObject::create("levelCompletePanel");
  dialog.setActive(false);
  SceneObject::create("GameManager").add<MusicDucking>().dialogs = {&dialog};
  seconds(1.0f);
  EXPECT_FLOAT_EQ(music(), 1.0f);
  EXPECT_FLOAT_EQ(AudioSystem::groupGain(AudioSource::Group::Effects), 1.0f);

  dialog.setActive(true);
  // Six frames land in the middle of the fade: the gain has left 1.0 but has not yet reached the
  // ducked share.
  seconds(0.1f);
  EXPECT_LT(music(), 1.0f);
  EXPECT_GT(music(), AudioSystem::kDuckedShare) << "a dip over a moment, not a cut";
  seconds(1.0f);
  EXPECT_FLOAT_EQ(music(), AudioSystem::kDuckedShare);
  EXPECT_FLOAT_EQ(AudioSystem::groupGain(AudioSource::Group::Effects), 1.0f) << "what the dialog says stays loud";

  dialog.setActive(false);
  seconds(1.0f);
  EXPECT_FLOAT_EQ(music(), 1.0f);
}

// The dialog is never switched off here. Deactivating the object that carries the ducking must by
// itself bring the music back, or it would stay quiet with nothing left to raise it.
TEST_F(MusicDuckingTest, GoingAwayLeavesTheMusicUp) {
  SceneObject& dialog = SceneObject::create("objectivePanel");
  SceneObject& manager = SceneObject::create("GameManager");
  manager.add<MusicDucking>().dialogs = {&dialog};
  seconds(1.0f);
  ASSERT_FLOAT_EQ(music(), AudioSystem::kDuckedShare);
  manager.setActive(false);
  seconds(1.0f);
  EXPECT_FLOAT_EQ(music(), 1.0f);
}

}  // namespace
