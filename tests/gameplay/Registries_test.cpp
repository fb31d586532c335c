/*
 * Checks the objects that gameplay code reaches through Instance(), such as the HUD, the player's
 * bus and the sounds. The scene tests cover which object wins when there are two, what survives a
 * reload, and how the bus's sounds and dummy driver are set up. Extra objects are handed over in
 * extraObjects before loadGameplay(), which runs it while building the scene. The last tests need
 * no scene and compare the registries' references() lists with the fields of their classes.
 */
#include "gameplay/GameplayFixture.h"

#include <algorithm>
#include <cstddef>
#include <set>

using platform::SceneObject;

class RegistriesTest : public GameplayFixture {};

TEST_F(RegistriesTest, HudFoundByTheControllerBeforeItsOwnOnCreate) {
  PlayerPrefsHandler::CoinsEarned(777);
  loadGameplay();
  // The controller's onEnable ran first and wrote through the searched registry.
  EXPECT_EQ(ui().coinsScoreTxt->text, "777");
  EXPECT_EQ(UiObjectController::instance(), UiObjectController::Instance());
}

TEST_F(RegistriesTest, DuplicateHudDestroysItsOwnObject) {
  UiObjectController* duplicate = nullptr;
  extraObjects = [&](platform::Scene& s) { duplicate = &s.create("HUD copy").add<UiObjectController>(); };
  loadGameplay();
  UiObjectController* first = UiObjectController::Instance();
  ASSERT_NE(first, duplicate);
  // The object is just marked here and goes away in the next step, so after that step the test
  // looks it up by name and no longer uses the pointer.
  EXPECT_TRUE(duplicate->object().destroyPending());
  step();
  EXPECT_EQ(SceneObject::find("HUD copy"), nullptr);
  EXPECT_EQ(UiObjectController::Instance(), first);
}

TEST_F(RegistriesTest, DuplicatePlayerHandlerDestroysItsOwnObject) {
  SceneObject* spare = nullptr;
  extraObjects = [&](platform::Scene& s) {
    spare = &s.create("Spare bus");
    spare->add<PlayerHandler>();
  };
  loadGameplay();
  EXPECT_EQ(PlayerHandler::Instance(), scene.buses[0]->get<PlayerHandler>());
  EXPECT_TRUE(spare->destroyPending());
}

TEST_F(RegistriesTest, AfterAReloadInstancesAreTheNewScenes) {
  loadGameplay();
  step();
  const platform::Ref<UiObjectController> oldHud(UiObjectController::Instance());
  AudioManagerMM* sfx = AudioManagerMM::Instance();
  platform::AudioSource* click = sfx->btnClickSound;
  // The restart has replaced the scene by the end of the next step. Plain pointers into the old
  // scene are dead after it, which is why the old HUD is held in a Ref that turns false.
  scene.buttons->RestartBtnPressed();
  step();
  EXPECT_FALSE(oldHud) << "the old registry went with its scene";
  UiObjectController* fresh = UiObjectController::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->object().scene().name(), "GamePlay 2");
  EXPECT_EQ(PlayerHandler::Instance(), scene.buses[0]->get<PlayerHandler>());
  EXPECT_EQ(LevelControlling::Instance()->playerContainer[0], scene.buses[0]);
  // The sound-effect registry of the first load stays; the new one is inert.
  EXPECT_EQ(AudioManagerMM::Instance(), sfx);
  EXPECT_EQ(AudioManagerMM::Instance()->btnClickSound, click);
  // It lives in the persistent scene, which the reload does not clear.
  EXPECT_EQ(&sfx->object().scene(), &platform::Engine::get().persistentScene());
}

TEST_F(RegistriesTest, VehicleSoundsOffAndEngineVolumeBySoundSetting) {
  struct Case {
    int sound;
    float volume;
  };
  // The stored value runs opposite to the usual flag: 0 means sound on, 1 means off.
  for (const Case c : {Case{0, 0.8f}, Case{1, 0.0f}}) {
    SCOPED_TRACE(c.sound);
    PlayerPrefsHandler::SoundOnOff(c.sound);
    loadGameplay();
    step();
    ASSERT_NE(bus().vehicelAudioOff, nullptr);
    EXPECT_EQ(bus().vehicelAudioOff->name(), "All Audio Sources");
    EXPECT_EQ(bus().vehicelAudioOff->parent(), scene.buses[0]);
    EXPECT_FALSE(bus().vehicelAudioOff->activeSelf());
    EXPECT_FLOAT_EQ(vehicle().maxEngineSoundVolume, c.volume);
  }
}

TEST_F(RegistriesTest, DummyDriverRidesWithTheBusAfterSettingPos) {
  loadGameplay();
  scene.dummyDriver->transform().setPosition({3.0f, 0.0f, 4.0f});
  // The dummy is attached between 1.0 and 1.2 s, so the position set above is the one the marker
  // picks up.
  run(1.0f);
  EXPECT_EQ(scene.dummyDriver->parent(), nullptr);
  run(0.2f);
  EXPECT_EQ(scene.dummyDriver->parent(), scene.buses[0]);
  const glm::vec3 marker = bus().dummyDriverPos->transform().position();
  EXPECT_NEAR(marker.x, 3.0f, 1e-4f);
  EXPECT_NEAR(marker.z, 4.0f, 1e-4f);
}

namespace {

// A registry's list names every field it has: a field added to the class
// and left out of its references() leaves a hole in the layout this finds.
template <class Registry>
void expectEveryFieldListed() {
  const Registry registry;
  auto entries = registry.references().entries();
  ASSERT_FALSE(entries.empty());
  // The walk below compares neighbours in memory, and the list need not be in declaration order.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.begin < b.begin; });
  const char* const base = reinterpret_cast<const char*>(&registry);
  // With 8-byte pointers a gap of up to 7 bytes can be padding, while 8 or more has room for an
  // unlisted pointer.
  const std::ptrdiff_t slack = alignof(void*);  // every field is a pointer, a vector or a shared_ptr
  // Fields follow the Behaviour base, though the first may sit in its tail padding, which is one
  // reason a small overlap is tolerated below.
  std::ptrdiff_t end = static_cast<std::ptrdiff_t>(sizeof(platform::Behaviour));
  for (const auto& entry : entries) {
    const std::ptrdiff_t at = static_cast<const char*>(entry.begin) - base;
    EXPECT_LT(at - end, slack) << "a field before " << entry.field << " is not listed";
    EXPECT_GT(at - end, -slack) << entry.field << " overlaps the field before it";
    end = static_cast<const char*>(entry.end) - base;
  }
  EXPECT_LT(static_cast<std::ptrdiff_t>(sizeof(Registry)) - end, slack) << "a field after the last listed is not";
}

TEST(RegistryReferencesTest, HudAndSoundRegistriesListEveryField) {
  expectEveryFieldListed<UiObjectController>();
  expectEveryFieldListed<AudioManagerMM>();
}

TEST(RegistryReferencesTest, EveryHudReferenceIsNamedOnceAndReadsUnsetWhenEmpty) {
  const UiObjectController empty;
  std::set<std::string> names;
  for (const auto& entry : empty.references().entries()) {
    EXPECT_FALSE(entry.set) << entry.field;
    EXPECT_TRUE(names.insert(entry.field).second) << entry.field << " is listed twice";
  }
  // Adding a HUD reference means raising this total along with its entry in references().
  EXPECT_EQ(names.size(), 47u);  // the 41 of the Parts, the level record's two, the ride's three, the assist mark
}

}  // namespace
