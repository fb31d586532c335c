/*
 * Checks that PadRumble drives a pad's motors at the strength the player chose, using a virtual
 * SDL controller that records each request its motors get. Each case opens a new pad, attaches it,
 * saves the strength, plays one rumble and compares the record. The pad is detached from PadRumble
 * before its handle is closed at the end of the turn.
 */
#include "platform/input/PadRumble.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"

using platform::PadRumble;
using platform::PlayerOptions;

namespace {

// A game controller SDL makes up, whose motors report what they are asked.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // The callback finds its recorder through this address, so the object must stay where it was
    // built.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
  }
  ~VirtualPad() {
    if (pad) SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(0);
  }
  SDL_GameController* pad = nullptr;
  std::vector<std::pair<Uint16, Uint16>> rumbles;
};

class PadRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Headless mode and the saved options are shared by the whole process, so TearDown puts both
    // back.
    platform::Application::setHeadless(true);
  }
  void TearDown() override {
    PlayerOptions::reset();
    platform::Application::setHeadless(false);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  static void strength(float rumble) {
    PlayerOptions options;
    options.rumble = rumble;
    PlayerOptions::save(options);
  }
};

TEST_F(PadRumbleTest, ThePadsMotorsRunAtTheOptionsStrengthAndNotAtAllWhenOff) {
  struct Case {
    float strength;
    std::vector<std::pair<Uint16, Uint16>> seen;
  };
  // Motor levels are 16-bit and the fraction is dropped: low 0.5 at strength 0.5 is 0.25 * 65535 =
  // 16383.75, seen as 16383.
  for (const Case& c : {Case{1.0f, {{32767, 65535}}}, Case{0.5f, {{16383, 32767}}}, Case{0.0f, {}}}) {
    SCOPED_TRACE(c.strength);
    VirtualPad virtualPad;
    ASSERT_NE(virtualPad.pad, nullptr) << SDL_GetError();
    PadRumble::attach(virtualPad.pad);
    PadRumble::attach(virtualPad.pad);  // once is enough
    // Saved after attaching, so play() has to follow the current option.
    strength(c.strength);
    PadRumble::play(0.5f, 1.0f, 100);
    EXPECT_EQ(virtualPad.rumbles, c.seen);
    PadRumble::detach(virtualPad.pad);
    // One detach empties the list even after two attaches, so the pad was listed only once.
    EXPECT_TRUE(PadRumble::pads().empty());
    PadRumble::play(0.5f, 0.5f, 100);  // no pad: nothing asked
    EXPECT_EQ(virtualPad.rumbles, c.seen);
  }
}

}  // namespace
