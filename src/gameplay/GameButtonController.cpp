/*
 * Handles the presses on the gameplay HUD and its dialogs, and types in the objective text when
 * the level starts. Most handlers put back or take away the same shared state: the time scale, the
 * listener volume, the bus's sounds, the driving controls and the banner's corner. Pause and
 * resume are a pair, and closeRefillDialog() undoes what LevelControlling::update() did when it
 * opened the refill offer. Restart and next load the gameplay scene again, which picks its level
 * from the stored selection.
 */
#include "gameplay/GameButtonController.h"
#include "levels/LevelRules.h"

#include "audio/AudioManagerRadio.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "platform/ads/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Settings.h"
#include "platform/ui/Catalogue.h"
#include "vehicle/PlayerHandler.h"

using platform::tr;

using platform::AdService;
using platform::AudioListener;
using platform::BannerPosition;
using platform::BannerType;
using platform::Time;

namespace {
constexpr int kLastLevel = LevelRules::kLastLevel;
constexpr int kRadioTracks = 5;

void click() { refs::play(AudioManagerMM::effect(&AudioManagerMM::btnClickSound)); }

// Null while there is no PlayerHandler, as before a bus exists.
platform::SceneObject* vehicleSounds() {
  PlayerHandler* bus = PlayerHandler::Instance();
  return bus ? bus->vehicelAudioOff : nullptr;
}

// The stored value 1 means off; anything else, an unset key included, counts as on.
bool soundOn() { return PlayerPrefsHandler::SoundOnOff() != 1; }

// The driving controls and the bus's sounds are the driver's once he has
// boarded; on foot (and in the boarding cut-scene) a dialog's OK or resume
// brings back neither.
bool boarded() {
  const PlayerHandler* bus = PlayerHandler::Instance();
  return bus && bus->parkingState;
}

void showDrivingControls() {
  if (boarded()) refs::show(UiObjectController::Instance()->gamePlayControlsPanel);
}

// Moves the banner and swaps the two panels that go with its corner; bannerTopLeft() is the
// reverse, used while paused.
void bannerTopRight() {
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->sideBanner);
  refs::show(ui->TopBanner);
  AdService::current().showBanner(BannerPosition::TopRight, BannerType::Banner);
}

void bannerTopLeft() {
  UiObjectController* ui = UiObjectController::Instance();
  refs::show(ui->sideBanner);
  refs::hide(ui->TopBanner);
  AdService::current().showBanner(BannerPosition::topLeftRect, BannerType::Banner);
}

// Length of the UTF-8 character that starts with this byte.
std::size_t characterLength(unsigned char lead) {
  // Tested from the longest down, since each bound also admits the longer leads. 0xC3 falls
  // through to 2, and plain ASCII such as 0x41 gives 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void GameButtonController::onFirstFrame() {
  bannerTopRight();
  startRoutine(txtCharByChar(tr("Hi, Soldier Go toward Bus passengers are ready for travel.")));
}

// Takes the text by value because the routine goes on after its caller has returned, when a
// reference to the caller's temporary would dangle.
platform::Routine GameButtonController::txtCharByChar(std::string objtxt) {
  UiObjectController* ui = UiObjectController::Instance();
  // Less motion: the letters come half as fast, and the panel stays longer to read.
  const float perLetter = platform::PlayerOptions::get()->reduceMotion ? 0.16f : 0.08f;
  for (std::size_t at = 0; at < objtxt.size();) {
    // Whole characters are added, as half of one would be invalid UTF-8 in the label. The length
    // is at least 1, so the loop ends even on malformed text.
    const std::size_t length = characterLength(static_cast<unsigned char>(objtxt[at]));
    ui->objectiveText->text += objtxt.substr(at, length);
    at += length;
    refs::play(ui->typingSound);
    // Fifty characters take about 4 seconds at 0.08 each, or 8 with less motion.
    co_await platform::wait(perLetter);
  }
  co_await platform::wait(0.03f);
  refs::stop(ui->typingSound);
  refs::hide(ui->objectivePanel);
}

void GameButtonController::PauseBtnPressed() {
  Time::setScale(Time::pausedScale);
  click();
  refs::hide(vehicleSounds());
  // The whole listener is muted, so ResumeBtnPressed() and HomeBtnPressed() must turn it up again.
  AudioListener::setVolume(0.0f);
  bannerTopLeft();
  AdService::current().showInterstitial(0);
  UiObjectController* ui = UiObjectController::Instance();
  refs::show(ui->levelPausePanel);
  refs::hide(ui->gamePlayControlsPanel);
}

void GameButtonController::ResumeBtnPressed() {
  Time::setScale(1.0f);
  AudioListener::setVolume(1.0f);
  // Shown only if the player has sound on and has boarded, so resuming on foot does not start the
  // engine sounds.
  refs::setShown(vehicleSounds(), soundOn() && boarded());
  click();
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->levelPausePanel);
  showDrivingControls();
  bannerTopRight();
}

void GameButtonController::RestartBtnPressed() {
  Time::setScale(1.0f);
  click();
  // The volume is not touched here: LevelControlling::onCreate() sets it to 1 when the scene comes
  // up.
  platform::Engine::get().loadScene("GamePlay 2");
  bannerTopRight();
}

void GameButtonController::HomeBtnPressed() {
  Time::setScale(1.0f);
  AudioListener::setVolume(1.0f);
  bannerTopRight();
  AdService::current().showInterstitial(4);
  click();
  const CustomLevel* custom = CustomLevel::playing();
  platform::Engine::get().loadScene(custom && custom->playTest ? "Editor" : "MainMenu");
}

void GameButtonController::NextBtnPressed() {
  Time::setScale(1.0f);
  AudioListener::setVolume(1.0f);
  click();
  refs::show(vehicleSounds());
  // Must come before the scene loads, because LevelControlling::onCreate() reads the selected
  // level to decide what to build.
  chooseNextLevel();
  platform::Engine::get().loadScene("GamePlay 2");
  bannerTopRight();
}

void GameButtonController::chooseNextLevel() {
  if (platform::PreferenceStore::getString("UnlockWithVideo") != "true") {
    // The stored level counts from 0, and UnlockedLevel() is one more than the highest open one.
    // With 4 there, the other branch selects level 3.
    PlayerPrefsHandler::SelectedLevel(PlayerPrefsHandler::SelectedLevel() + 1);
  } else {
    // A level opened by a video leads back to the highest level opened by play.
    PlayerPrefsHandler::SelectedLevel(PlayerPrefsHandler::UnlockedLevel() - 1);
    platform::PreferenceStore::setString("UnlockWithVideo", "false");
  }
  // After the last level the same one is played again.
  if (PlayerPrefsHandler::SelectedLevel() > kLastLevel) PlayerPrefsHandler::SelectedLevel(kLastLevel);
}

void GameButtonController::OKBtnOPPressed() {
  Time::setScale(1.0f);
  click();
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->objectivePanel);
  if (soundOn() && boarded()) refs::show(vehicleSounds());
  // As with sound, a stored 1 means the music is off.
  if (PlayerPrefsHandler::MusicOnOff() != 1) refs::show(ui->musicContainer);
  showDrivingControls();
}

void GameButtonController::OkBtnNotEnoughCashP() { closeRefillDialog(true); }
void GameButtonController::OkBtnFuelUpgardeP() { closeRefillDialog(false); }

// Closes the result dialog together with the offer beneath it, and undoes the stop:
// LevelControlling::update() had set time and volume to 0 and hidden the controls.
void GameButtonController::closeRefillDialog(bool notEnoughCash) {
  Time::setScale(1.0f);
  AudioListener::setVolume(1.0f);
  click();
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(notEnoughCash ? ui->notEnoughCashPanel : ui->fuelUpgradePanel);
  refs::hide(ui->fuelPanel);
  refs::show(ui->gamePlayControlsPanel);
}

// Leaves "rateus" unset, so LevelControlling::LevelCompleted() may ask again.
void GameButtonController::Later() {
  click();
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->rateUsPanel);
  refs::show(ui->levelCompletePanel);
}

void GameButtonController::RateNow() {
  click();
  platform::Application::openUrl(platform::Settings::get().storePage);
  // LevelControlling::LevelCompleted() looks for this 1 and then no longer shows the prompt.
  platform::PreferenceStore::setInt("rateus", 1);
}

// True starts the horn and false stops it. The parameter hides the click() helper, so that cannot
// be called by its plain name in here.
void GameButtonController::HornBtn(bool click) {
  platform::AudioSource* horn = AudioManagerMM::effect(&AudioManagerMM::hornClickSound);
  if (click) {
    refs::play(horn);
  } else {
    refs::stop(horn);
  }
}

void GameButtonController::RadioButton() {
  if (PlayerPrefsHandler::MusicOnOff() == 1) return;
  AudioManagerRadio* radio = AudioManagerRadio::instance();
  // musicNo is a public field, so it is checked before use. A press that returns early does not
  // move on to the next track.
  if (!radio || musicNo < 0 || musicNo >= kRadioTracks) return;
  radio->MusicPlaying(musicNo, 0.75f, true);
  // Wraps round: after track 4 comes 0.
  musicNo = musicNo == kRadioTracks - 1 ? 0 : musicNo + 1;
}

void GameButtonController::OkBtnonPassangerList() {
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->passangerList);
  refs::hide(ui->okBtn);
}
