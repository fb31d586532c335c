/*
 * Checks how the window turns SDL events into Input state, without a real keyboard, mouse or
 * gamepad. The helpers build SDL events and put them in SDL's own queue; window->pollEvents()
 * takes them out, and the tests then read Input. Input::endFrame() is called by hand where a test
 * needs a frame to pass, so the order of push, poll and endFrame decides what counts as the same
 * frame. The last tests check the window's size and a failing screenshot.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include "RenderScene_fixture.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {
// SDL copies the event into its queue, so a local will do. A failed ASSERT here leaves only this
// helper, and the calling test runs on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

// Motion and button events keep their fields in different members of SDL's union, so the type
// picks which to fill.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Null when no pointer has the id. The tests look it up afresh after a poll instead of keeping the
// result.
const Pointer* pointer(int id) {
  for (const Pointer& p : Input::pointers()) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

struct KeyCase {
  SDL_Scancode code;
  Key key;
};
}  // namespace

class WindowKeys : public RenderTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, ScancodesReachInput) {
  push(key(SDL_KEYDOWN, GetParam().code));
  window->pollEvents();
  EXPECT_TRUE(Input::keyHeld(GetParam().key));
  EXPECT_TRUE(Input::keyPressed(GetParam().key));
  // Puts the release in a later frame than the press. Without this the key would still count as
  // held below, as in the same-frame case further down.
  Input::endFrame();
  push(key(SDL_KEYUP, GetParam().code));
  window->pollEvents();
  EXPECT_FALSE(Input::keyHeld(GetParam().key));
  // Down and up before a frame reads them: a whole press that frame, let go the next.
  push(key(SDL_KEYDOWN, GetParam().code));
  push(key(SDL_KEYUP, GetParam().code));
  window->pollEvents();
  EXPECT_TRUE(Input::keyHeld(GetParam().key));
  EXPECT_TRUE(Input::keyPressed(GetParam().key));
  Input::endFrame();
  // No poll comes between, so endFrame itself has to carry out the release that was put off.
  EXPECT_FALSE(Input::keyHeld(GetParam().key));
  EXPECT_TRUE(Input::keyReleased(Input::nameOf(GetParam().key)));
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys,
                         testing::Values(KeyCase{SDL_SCANCODE_W, Key::W}, KeyCase{SDL_SCANCODE_D, Key::D},
                                         KeyCase{SDL_SCANCODE_LEFT, Key::Left}, KeyCase{SDL_SCANCODE_SPACE, Key::Space},
                                         KeyCase{SDL_SCANCODE_RETURN, Key::Enter},
                                         KeyCase{SDL_SCANCODE_KP_ENTER, Key::Enter},
                                         KeyCase{SDL_SCANCODE_ESCAPE, Key::Escape}, KeyCase{SDL_SCANCODE_M, Key::M}));

using WindowInput = RenderTest;

TEST_F(WindowInput, MouseIsPointerZeroAndTouchMiceAreIgnored) {
  // SDL can also report a touch as a mouse event with this id; taking it would count one finger
  // twice.
  push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
  window->pollEvents();
  EXPECT_TRUE(Input::pointers().empty());

  push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  push(mouse(SDL_MOUSEMOTION, 30, 40));
  window->pollEvents();
  const Pointer* held = pointer(0);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->down);
  // The press position stays where the button went down while the position follows the motion.
  EXPECT_EQ(held->pressPosition, glm::vec2(10, 20));
  EXPECT_EQ(held->position, glm::vec2(30, 40));
  push(mouse(SDL_MOUSEBUTTONUP, 31, 41));
  window->pollEvents();
  ASSERT_NE(pointer(0), nullptr);
  EXPECT_TRUE(pointer(0)->releasedThisFrame);
}

TEST_F(WindowInput, FingersArePointersFromAThousandInWindowPixels) {
  const glm::vec2 size = glm::vec2(window->size());
  push(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
  push(finger(SDL_FINGERDOWN, 99, 0.75f, 0.5f));
  window->pollEvents();
  ASSERT_NE(pointer(1000), nullptr);
  ASSERT_NE(pointer(1001), nullptr);
  // In the 320 by 240 window this is (80, 120).
  EXPECT_EQ(pointer(1000)->position, glm::vec2(0.25f, 0.5f) * size);
  EXPECT_EQ(pointer(1001)->position, glm::vec2(0.75f, 0.5f) * size);

  push(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  window->pollEvents();
  // The lifted finger's index is free only once its frame has ended; finger 99 keeps 1001
  // throughout.
  Input::endFrame();
  push(finger(SDL_FINGERDOWN, 55, 0.5f, 0.1f));  // takes the freed index
  push(finger(SDL_FINGERMOTION, 99, 0.8f, 0.6f));
  window->pollEvents();
  ASSERT_NE(pointer(1000), nullptr);
  EXPECT_EQ(pointer(1000)->position, glm::vec2(0.5f, 0.1f) * size);
  EXPECT_EQ(pointer(1001)->position, glm::vec2(0.8f, 0.6f) * size);
  EXPECT_EQ(Input::pointers().size(), 2u);
}

TEST_F(WindowInput, GamepadAxesAreNormalisedAndButtonsMapped) {
  const struct {
    Uint8 axis;
    Sint16 value;
    GamepadAxis to;
    float expected;
  } axes[] = {{SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
              {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, -1.0f},
              {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, GamepadAxis::TriggerRight, 0.5f}};
  for (const auto& a : axes) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = a.axis;
    e.caxis.value = a.value;
    push(e);
  }
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  push(b);
  window->pollEvents();
  // The tolerance covers the uneven signed range: 16384 / 32767 is 0.50002 and -32768 / 32767 is
  // -1.00003.
  for (const auto& a : axes) EXPECT_NEAR(Input::axis(a.to), a.expected, 1e-3f);
  EXPECT_TRUE(Input::buttonHeld(GamepadButton::Start));
}

TEST_F(WindowInput, ClosingTheWindowEndsPolling) {
  EXPECT_TRUE(window->pollEvents());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(window->pollEvents());
}

TEST_F(WindowInput, SizeIsTheDrawableSizeAndReachesInput) {
  EXPECT_EQ(window->size(), glm::ivec2(320, 240));
  // Nothing is polled first, so Input must know the size by the end of SetUp.
  EXPECT_EQ(Input::windowSize(), glm::vec2(320, 240));
}

TEST_F(WindowInput, ScreenshotToAMissingFolderFailsWithALine) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(window->screenshot("/nonexistent-folder/shot.png"));
  // The sink holds a reference to the local lines, so it is taken out before they go.
  Log::setSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent-folder/shot.png"), std::string::npos);
}
