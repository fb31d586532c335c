/*
 * Drives the in-game radio in a loaded gameplay scene, directly and through the radio button, and
 * reads the result from its audio source. It covers the track order, the music setting, a scene
 * restart and a second radio in the scene.
 */
#include "gameplay/GameplayFixture.h"

class AudioManagerRadioTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
  }
  // Looks the radio up on each call, so after a restart it gives the new scene's source and not
  // one kept from the old scene.
  platform::AudioSource& source() { return *AudioManagerRadio::instance()->radioMusicSourceGP; }
};

TEST_F(AudioManagerRadioTest, MusicPlayingSetsTheTrackThenPlays) {
  AudioManagerRadio::instance()->MusicPlaying(3, 0.4f, false);
  EXPECT_EQ(source().clip->name, "radio3");
  EXPECT_FLOAT_EQ(source().volume, 0.4f);
  EXPECT_FALSE(source().loop);
  EXPECT_TRUE(source().isPlaying());
  // A track number out of range is logged and the clip already set stays in place.
  AudioManagerRadio::instance()->MusicPlaying(9, 0.4f, false);
  EXPECT_TRUE(logged("AudioManagerRadio: no radio track 9"));
  EXPECT_EQ(source().clip->name, "radio3");
}

// Five tracks and six presses show the wrap back to radio0. musicNo holds the track for the next
// press, so it is 1 after radio0 has started again.
TEST_F(AudioManagerRadioTest, RadioButtonCyclesTheTracks) {
  std::vector<std::string> played;
  for (int press = 0; press < 6; ++press) {
    scene.buttons->RadioButton();
    played.push_back(source().clip->name);
    EXPECT_FLOAT_EQ(source().volume, 0.75f);
    EXPECT_TRUE(source().loop);
    EXPECT_TRUE(source().isPlaying());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"radio0", "radio1", "radio2", "radio3", "radio4", "radio0"}));
  EXPECT_EQ(scene.buttons->musicNo, 1);
}

TEST_F(AudioManagerRadioTest, RadioButtonDoesNothingWithMusicOff) {
  // A stored value of 1 means music off. The presses must not advance musicNo either.
  PlayerPrefsHandler::MusicOnOff(1);
  for (int press = 0; press < 3; ++press) scene.buttons->RadioButton();
  EXPECT_EQ(source().clip, nullptr);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(scene.buttons->musicNo, 0);
}

TEST_F(AudioManagerRadioTest, EachLoadStartsFromTrackZeroWithItsOwnRadio) {
  scene.buttons->RadioButton();
  scene.buttons->RadioButton();
  // The Ref becomes empty once its radio is destroyed, which proves that the old radio did not
  // survive the restart.
  const platform::Ref<AudioManagerRadio> first(AudioManagerRadio::instance());
  scene.buttons->RestartBtnPressed();
  step();
  EXPECT_FALSE(first);
  ASSERT_NE(AudioManagerRadio::instance(), nullptr) << "the new scene's radio registered itself";
  EXPECT_EQ(AudioManagerRadio::instance(), scene.radio);
  scene.buttons->RadioButton();
  EXPECT_EQ(source().clip->name, "radio0");
}

TEST_F(AudioManagerRadioTest, SecondRadioInTheSceneStaysInert) {
  platform::SceneObject& spare = platform::SceneObject::create("Radio copy");
  spare.add<AudioManagerRadio>();
  EXPECT_EQ(AudioManagerRadio::instance(), scene.radio);
}
