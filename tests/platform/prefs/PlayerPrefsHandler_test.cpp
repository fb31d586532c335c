/*
 * Exercises the static accessor pairs of PlayerPrefsHandler against the raw keys they use in
 * PreferenceStore. The fixture opens a store on the test's directory, and kProperties ties a
 * getter, a setter and a literal key together so that loops can treat the accessors alike. Checks
 * go both ways: a value set through the handler is read from the store, and a value put in the
 * store is read through the handler. The stored SelectedMode is shared state, since it decides
 * which key UnlockedLevel uses, so tests set it before they touch that accessor.
 */
#include "gameplay/PlayerPrefsHandler.h"

#include <functional>

#include "platform/prefs/StoreTest.h"

using platform::PreferenceStore;

namespace {

// Opens the store after the base SetUp, because dir belongs to the base fixture.
class PlayerPrefsHandlerTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    PreferenceStore::open(dir);
  }
};

struct Property {
  // Used as the failure message, to tell which round of a loop went wrong.
  const char* name;
  std::function<int()> get;
  std::function<void(int)> set;
  // The key written with SelectedMode at 0.
  std::string key;
  // What the getter returns while the key is absent; it is 1 for UnlockedLevel and 0 for the
  // others.
  int freshValue;
};

// Getter and setter are overloads of one name, so lambdas pick the right one. SelectedLevel's key
// ends in the literal text "SelectedMode", while UnlockedLevel's ends in the mode's number, as in
// "UnlockedLevel0".
const std::vector<Property> kProperties = {
    {"CoinsEarned", [] { return PlayerPrefsHandler::CoinsEarned(); }, [](int v) { PlayerPrefsHandler::CoinsEarned(v); },
     "Coins", 0},
    {"SelectedMode", [] { return PlayerPrefsHandler::SelectedMode(); },
     [](int v) { PlayerPrefsHandler::SelectedMode(v); }, "SelectedMode", 0},
    {"SelectedLevel", [] { return PlayerPrefsHandler::SelectedLevel(); },
     [](int v) { PlayerPrefsHandler::SelectedLevel(v); }, "SelectedLevelSelectedMode", 0},
    {"UnlockedLevel", [] { return PlayerPrefsHandler::UnlockedLevel(); },
     [](int v) { PlayerPrefsHandler::UnlockedLevel(v); }, "UnlockedLevel0", 1},
    {"VehicleSelected", [] { return PlayerPrefsHandler::VehicleSelected(); },
     [](int v) { PlayerPrefsHandler::VehicleSelected(v); }, "SelectedVehicle", 0},
    {"MusicOnOff", [] { return PlayerPrefsHandler::MusicOnOff(); }, [](int v) { PlayerPrefsHandler::MusicOnOff(v); },
     "Music", 0},
    {"SoundOnOff", [] { return PlayerPrefsHandler::SoundOnOff(); }, [](int v) { PlayerPrefsHandler::SoundOnOff(v); },
     "Sound", 0},
};

// These strings name saved data: changing one would leave values already stored under the old key
// unread.
TEST_F(PlayerPrefsHandlerTest, KeyNames) {
  EXPECT_EQ(PlayerPrefsHandler::selectedLevel, "SelectedLevel");
  EXPECT_EQ(PlayerPrefsHandler::unlockedLevel, "UnlockedLevel");
  EXPECT_EQ(PlayerPrefsHandler::selectedMode, "SelectedMode");
  EXPECT_EQ(PlayerPrefsHandler::selectedVehicle, "SelectedVehicle");
  EXPECT_EQ(PlayerPrefsHandler::musicState, "Music");
  EXPECT_EQ(PlayerPrefsHandler::soundState, "Sound");
  EXPECT_EQ(PlayerPrefsHandler::coins, "Coins");
}

TEST_F(PlayerPrefsHandlerTest, FreshInstallation) {
  for (const auto& p : kProperties) EXPECT_EQ(p.get(), p.freshValue) << p.name;

  // The keys the game reads directly.
  struct DirectKey {
    std::string key;
    int value;
  };
  std::vector<DirectKey> direct = {{"rateus", 0}, {"fb", 0}, {"yt", 0}, {"inst", 0}};
  for (int i = 0; i < 10; ++i) direct.push_back({"UnlockSingleVehicle" + std::to_string(i), 0});
  for (const auto& d : direct) EXPECT_EQ(PreferenceStore::getInt(d.key, 0), d.value) << d.key;
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "");

  // One level open in off-road too.
  PreferenceStore::setInt("SelectedMode", 1);
  // With mode 1 the key is "UnlockedLevel1", which is absent, so the default of 1 applies to this
  // mode as well.
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 1);
  PreferenceStore::setInt("SelectedMode", 0);

  // Reading never writes.
  for (const auto& p : kProperties) {
    // This test wrote SelectedMode itself a few lines up, so that key exists and can't show
    // whether a getter wrote it.
    if (p.key != "SelectedMode") {
      EXPECT_FALSE(PreferenceStore::hasKey(p.key)) << p.key;
    }
  }
  EXPECT_FALSE(PreferenceStore::hasKey("UnlockedLevel1"));
}

TEST_F(PlayerPrefsHandlerTest, EachPropertyWritesItsOwnKeyExactly) {
  // The value rises with each property set, from 20 for CoinsEarned to 25 for SoundOnOff, so a
  // getter that reads another property's key returns a different number.
  int value = 20;
  for (const auto& p : kProperties) {
    if (p.key == "SelectedMode") continue;  // changing it would move UnlockedLevel's key
    p.set(value);
    // The fallback of -1 is not among the values written, so a missing key can't pass for a stored
    // one.
    EXPECT_EQ(PreferenceStore::getInt(p.key, -1), value) << p.name;
    EXPECT_EQ(p.get(), value) << p.name;
    ++value;
  }
  PlayerPrefsHandler::SelectedMode(1);
  EXPECT_EQ(PreferenceStore::getInt("SelectedMode", -1), 1);
}

TEST_F(PlayerPrefsHandlerTest, ValuesAreStoredUnlimited) {
  // Going from 20 to 15 shows that a lower value replaces a higher one, and -3 that neither zero
  // nor the default of 1 acts as a floor.
  for (int v : {20, 15, -3, 100000}) {
    PlayerPrefsHandler::SelectedLevel(v);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), v);
    PlayerPrefsHandler::UnlockedLevel(v);
    EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), v);
    PlayerPrefsHandler::CoinsEarned(v);
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), v);
  }
}

TEST_F(PlayerPrefsHandlerTest, SelectedLevelIsSharedAcrossModes) {
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::SelectedLevel(4);
  PlayerPrefsHandler::UnlockedLevel(6);
  PlayerPrefsHandler::SelectedMode(1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 4);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 1);
  // Neither the bare name nor a name with the mode's number is used, which is why the 4 set in
  // mode 0 is still read in mode 1.
  EXPECT_FALSE(PreferenceStore::hasKey("SelectedLevel"));
  EXPECT_FALSE(PreferenceStore::hasKey("SelectedLevel1"));
}

TEST_F(PlayerPrefsHandlerTest, UnlockedLevelFollowsTheModeStoredAtEachCall) {
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::UnlockedLevel(3);
  PlayerPrefsHandler::SelectedMode(1);
  PlayerPrefsHandler::UnlockedLevel(7);
  EXPECT_EQ(PreferenceStore::getInt("UnlockedLevel0"), 3);
  EXPECT_EQ(PreferenceStore::getInt("UnlockedLevel1"), 7);

  // A mode written past the handler counts too: nothing is cached.
  PreferenceStore::setInt("SelectedMode", 0);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 3);
  PreferenceStore::setInt("UnlockedLevel0", 9);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 9);
  PreferenceStore::setInt("SelectedMode", 1);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 7);
}

TEST_F(PlayerPrefsHandlerTest, CompletingTheHighestCityLevelOpensOneMore) {
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::UnlockedLevel(3);
  PlayerPrefsHandler::SelectedLevel(2);
  // The other mode's progress, which the step below must leave at 5.
  PreferenceStore::setInt("UnlockedLevel1", 5);

  // The selected level counts from 0 and the unlocked value is a count: 2 == 3 - 1 means the last
  // open level was played, so the count becomes 4. Replaying level 1 would fail the test and open
  // nothing.
  if (PlayerPrefsHandler::SelectedLevel() == PlayerPrefsHandler::UnlockedLevel() - 1) {
    PlayerPrefsHandler::UnlockedLevel(PlayerPrefsHandler::UnlockedLevel() + 1);
  }
  PlayerPrefsHandler::CoinsEarned(PlayerPrefsHandler::CoinsEarned() + 500);

  EXPECT_EQ(PreferenceStore::getInt("UnlockedLevel0"), 4);
  EXPECT_EQ(PreferenceStore::getInt("UnlockedLevel1"), 5);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 500);
}

TEST_F(PlayerPrefsHandlerTest, ProgressSurvivesRestart) {
  int value = 2;
  // The counter moves only when the property is not SelectedMode: CoinsEarned gets 2,
  // SelectedLevel 3, and so on up to 7 for SoundOnOff. The reading loop restarts at 2 and relies
  // on the same table order.
  for (const auto& p : kProperties) p.set(p.key == "SelectedMode" ? 0 : value++);
  PreferenceStore::close();
  PreferenceStore::open(dir);
  value = 2;
  for (const auto& p : kProperties) EXPECT_EQ(p.get(), p.key == "SelectedMode" ? 0 : value++) << p.name;
  EXPECT_TRUE(logs.empty());
}

}  // namespace
