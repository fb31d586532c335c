/*
 * Steers the bus over a kerb in the real gameplay scene and checks that a game controller and a
 * force-feedback wheel both feel it. A virtual SDL controller notes its rumbles with the time they
 * came, and a fake wheel device writes into vectors the test owns. The autopilot plays until the
 * controls panel shows; scripted input then takes over for six seconds, and the recordings are
 * searched for the kerb's rumble.
 */
#include "vehicle/RoadFeel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/Autopilot.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/PadRumble.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/WheelForce.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GamePlayScene.h"

using namespace platform;

namespace {

using Motors = std::pair<Uint16, Uint16>;

// A game controller SDL makes up, whose motors report what they are asked.
struct VirtualPad {
  VirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // SDL hands this pointer back to the rumble callback, which cannot capture anything itself.
    // The pad must therefore stay at the same address while it is attached.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<VirtualPad*>(self);
      pad->rumbles.push_back({pad->at, {low, high}});
      // Zero tells SDL that the rumble worked.
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // A failed attach gives a negative index and leaves the pad null, which the test asserts on
    // before using it.
    pad = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
  }
  ~VirtualPad() {
    if (pad) SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(0);
  }
  SDL_GameController* pad = nullptr;
  // frames() moves this on after the engine's frame, so a rumble carries the time at which its
  // frame began.
  float at = 0.0f;  // seconds into the test, when a rumble comes
  std::vector<std::pair<float, Motors>> rumbles;
};

// Stands in for a wheel's haptic device: the springs and rumbles asked.
struct FakeForce : WheelForce::Device {
  // Not owned: the vectors belong to the test, which still reads them after WheelForce::detach().
  std::vector<float>* springs;
  std::vector<float>* rumbles;
  FakeForce(std::vector<float>* s, std::vector<float>* r) : springs(s), rumbles(r) {}
  void spring(float stiffness) override { springs->push_back(stiffness); }
  void rumble(float strength, std::uint32_t) override { rumbles->push_back(strength); }
  void jolt(float) override {}
};

// Turns strengths from 0 to 1 into SDL's 16-bit range, dropping the fraction: 0.5 gives 32767. The
// test compares for equality, so the sending side has to convert the same way.
Motors motors(const RoadFeel::Rumble& r) {
  return {static_cast<Uint16>(r.low * 65535.0f), static_cast<Uint16>(r.high * 65535.0f)};
}

class RoadFeelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Engine::reset();
    PreferenceStore::openInMemory();
    Application::setHeadless(true);
    Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    Log::setSink([](const std::string&) {});
  }
  void TearDown() override {
    Autopilot::setEnabled(false);
    ScriptedInput::clear();
    Engine::reset();
    PreferenceStore::close();
    Log::setSink({});
    PlayerOptions::reset();
    Application::setHeadless(false);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void frames(VirtualPad& pad, float seconds) {
    // The count is cut to whole frames: 6 seconds run 360, and a sixtieth of a second runs one.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Engine::get().frame(1.0f / 60.0f);
      pad.at += 1.0f / 60.0f;
    }
  }
};

// City 1 with the wheel full right once the bus is handed over: the bus
// climbs the kerb, and the pad and a force-feedback wheel feel the strike.
TEST_F(RoadFeelTest, APadFeelsTheBusStrikeTheKerb) {
  VirtualPad pad;
  ASSERT_NE(pad.pad, nullptr) << SDL_GetError();
  PadRumble::attach(pad.pad);
  std::vector<float> springs, wheelRumbles;
  WheelForce::attach(std::make_unique<FakeForce>(&springs, &wheelRumbles));
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::SelectedLevel(1);
  PlayerPrefsHandler::VehicleSelected(0);
  Engine& engine = Engine::get();
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  Autopilot::setEnabled(true);
  // Gives the autopilot at most 1800 frames, 30 seconds of game time, to reach the handover; the
  // assertion after the loop tells a timeout from success.
  for (int i = 0; i < 30 * 60 && !UiObjectController::Instance()->gamePlayControlsPanel->activeInHierarchy(); ++i) {
    frames(pad, 1.0f / 60.0f);
  }
  ASSERT_TRUE(UiObjectController::Instance()->gamePlayControlsPanel->activeInHierarchy());
  Autopilot::setEnabled(false);
  const float handedOver = pad.at;
  // Marks where the recordings of the scripted drive begin, so spring values from the autopilot's
  // part are left out below.
  const std::size_t springsBefore = springs.size();
  ScriptedInput::setDrive(0.6f, 1.0f, 0.0f);
  frames(pad, 6.0f);
  // Detached while the handle is still open; the pad's destructor closes it later.
  PadRumble::detach(pad.pad);
  // Searches the whole run, autopilot included, so a kerb strike before the handover is found
  // first and fails the time check below.
  const auto kerb = std::find_if(pad.rumbles.begin(), pad.rumbles.end(),
                                 [](const auto& r) { return r.second == motors(RoadFeel::kKerb); });
  ASSERT_NE(kerb, pad.rumbles.end()) << pad.rumbles.size() << " rumbles, none a kerb strike";
  EXPECT_GT(kerb->first, handedOver) << "not before the wheel was turned";
  // The wheel felt the kerb too, and its spring firmed up as the bus gathered speed.
  WheelForce::detach();
  EXPECT_NE(std::find(wheelRumbles.begin(), wheelRumbles.end(), RoadFeel::kKerb.high), wheelRumbles.end());
  // Also guards the next check, which reads the element at springsBefore and would run past the
  // end if nothing had been added.
  ASSERT_GT(springs.size(), springsBefore + 100);
  // Compares the firmest spring since the handover with the first one after it, so a spring that
  // stays constant fails.
  EXPECT_GT(*std::max_element(springs.begin() + static_cast<std::ptrdiff_t>(springsBefore), springs.end()),
            springs[springsBefore] + 0.1f);
}

}  // namespace
