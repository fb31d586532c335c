/*
 * Opens an SDL window with an OpenGL 3.3 context, turns SDL events into Input calls, and swaps and
 * paces the frames. open comes first; then pollEvents drains the queue through handle, which
 * offers each event to the tilt sensor before its own switch and clears open_ on a quit. Mouse and
 * finger positions both reach Input in drawable pixels, the unit updateSize reports. Wheels and
 * pads are opened and closed here, while the input modules and the tilt sensor only borrow them
 * and are detached before a close or told of it.
 */
#include "platform/app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/input/PadRumble.h"
#include "platform/input/WheelForce.h"
#include "platform/input/WheelInput.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

namespace platform {
namespace {
// One frame at 60 a second, in whole microseconds; the limiter uses it when vsync does not pace
// the frames.
constexpr auto kFrame = std::chrono::microseconds(16667);
// The first finger is pointer 1000, the next 1001, which keeps them apart from the script runner's
// pointers, numbered from 899.
constexpr int kFingerBase = 1000;

// SDL's name of the key at this place on the player's layout; both Enter keys are Return.
std::string keyName(SDL_Scancode code) {
  if (code == SDL_SCANCODE_KP_ENTER) return "Return";
  // The name follows the layout, not the position: the key right of Tab is Q on a QWERTY layout
  // and A on AZERTY. An unknown key gives "", which handle drops.
  const SDL_Keycode key = SDL_GetKeyFromScancode(code);
  return key == SDLK_UNKNOWN ? "" : SDL_GetKeyName(key);
}

// `axis` is left unset when this returns false, so test the result before reading it.
bool axisOf(Uint8 sdlAxis, GamepadAxis& axis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: axis = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: axis = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: axis = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: axis = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axis = GamepadAxis::TriggerLeft; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axis = GamepadAxis::TriggerRight; return true;
    default: return false;
  }
}

}  // namespace

// Users let go before their devices close, the context goes before its window, and SDL_Quit comes
// last. This also cleans up after an open that failed part way, so each step checks that its
// object exists.
Window::~Window() {
  tilt_.close();
  if (SDL_Joystick* wheel = WheelInput::joystick()) {
    WheelForce::detach();
    WheelInput::detach(wheel);
    SDL_JoystickClose(wheel);
  }
  for (auto& [id, pad] : pads_) {
    PadRumble::detach(pad);
    SDL_GameControllerClose(pad);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) {
    Application::setUrlOpener({});
    Application::setScreenSize(std::nullopt);
    SDL_Quit();
  }
}

bool Window::open(const WindowOptions& options) {
  // Touch stays touch and the mouse stays the mouse: no synthetic twins.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Only a real display: left to itself SDL falls back to drawing
  // offscreen, and the run would go on with no window to see. An
  // SDL_VIDEODRIVER the player sets still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
  if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::error("No window: SDL could not start ({})", SDL_GetError());
    return false;
  }
  // Set before video is tried, so the destructor still calls SDL_Quit when no display opens.
  sdlStarted_ = true;
  // Video on its own, so SDL's error is still the display's when it fails.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error("No window: SDL could not open a display ({})", SDL_GetError());
    return false;
  }
  // Without sensors there is only no tilt steering.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) tilt_.open();
  // Without haptics a wheel only steers: no force feedback.
  SDL_InitSubSystem(SDL_INIT_HAPTIC);
  Input::setTouchScreen(SDL_GetNumTouchDevices() > 0);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);  // a replay dropped on the window plays
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Multisampling where the quality asks for it; a driver that refuses it
  // gets a plain window, and the renderer smooths edges itself.
  const int samples = GraphicsQuality::current().samples;
  // With 4 samples this tries 4, then 0. With 0 samples the first try is already the plain one,
  // and the loop stops there.
  for (const int tried : {samples, 0}) {
    // Only a multisampled window has the 3-D pass drawn straight into it;
    // otherwise it draws offscreen, and a window depth buffer would be
    // megabytes never read.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, tried > 0 ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, tried > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, tried);
    window_ = SDL_CreateWindow("Shuttle Duty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_) {
      setIcon();
      context_ = SDL_GL_CreateContext(window_);
    }
    if (context_ || tried == 0) break;
    Log::line("No {}x multisampling: {}", tried, SDL_GetError());
    // The pixel format is fixed when the window is made, so the retry needs a new window, not just
    // a new context.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    Log::error("No OpenGL 3.3 core context: {}", SDL_GetError());
    return false;
  }
  // epoxy packs the version as major * 10 + minor, so 3.3 is 33. It asks the current context,
  // which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    Log::error("No OpenGL 3.3 core context: the driver offers only {}.{}", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    return false;
  }
  setVsync(options.vsync);
  // The display index is negative on an error; display 0 is asked instead.
  if (SDL_DisplayMode mode; SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0) {
    Application::setScreenSize(WindowSize{mode.w, mode.h});
  }
  Application::setUrlOpener([](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) Log::line("Could not open {}: {}", address, SDL_GetError());
  });
  updateSize();
  lastPresent_ = std::chrono::steady_clock::now();
  open_ = true;
  return true;
}

// The icon the desktop entry shows, painted by the same code.
void Window::setIcon() {
  const auto icon = SpriteFactory::appIcon(64);
  // The surface borrows the icon's pixels, so `icon` must outlive it. A row is 4 bytes a pixel,
  // 256 bytes at a width of 64.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->rgba.data()), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

// A quit does not cut the drain short: events queued behind it are still handled before this
// returns false.
bool Window::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  return open_;
}

void Window::handle(const SDL_Event& event) {
  if (tilt_.handle(event)) return;
  switch (event.type) {
    case SDL_QUIT: open_ = false; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; Input is told only of the real press and release.
      if (event.key.repeat) break;
      const bool down = event.type == SDL_KEYDOWN;
      const std::string name = keyName(event.key.keysym.scancode);
      if (name.empty()) break;
      // A key being bound is the player's answer, not a shortcut.
      const auto* navigator = Engine::get().findService<FocusNavigator>();
      const bool listening = navigator && navigator->listening();
      if (down && !listening && InputBindings::keyBound("fullscreen", name)) toggleFullscreen();
      // The fullscreen key is not swallowed: Input hears of it as well.
      Input::setKey(name, down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        Input::pointerDown(Input::kMouse, mousePixels(event.button.x, event.button.y));
      } else {
        Input::pointerUp(Input::kMouse, mousePixels(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Input::pointerMove(Input::kMouse, mousePixels(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: (0.5, 0.25) on 1920 by 1080 pixels
      // is (960, 270).
      const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(size());
      // Only a press may claim an id; a motion or lift of a finger not seen going down gets -1 and
      // is ignored.
      const int id = fingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (event.type == SDL_FINGERDOWN) Input::pointerDown(id, at);
      if (event.type == SDL_FINGERMOTION) Input::pointerMove(id, at);
      if (event.type == SDL_FINGERUP) {
        Input::pointerUp(id, at);
        fingers_.erase(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_JOYDEVICEADDED:
      // Game controllers come again as controllers (below); a wheel does not.
      if (!SDL_IsGameController(event.jdevice.which) && !WheelInput::joystick()) {
        if (SDL_Joystick* wheel = SDL_JoystickOpen(event.jdevice.which)) {
          WheelInput::attach(wheel);
          WheelForce::attach(WheelForce::open(wheel));
        }
      }
      break;
    case SDL_JOYDEVICEREMOVED:
      if (SDL_Joystick* wheel = WheelInput::joystick(); wheel && SDL_JoystickInstanceID(wheel) == event.jdevice.which) {
        WheelForce::detach();
        WheelInput::detach(wheel);
        SDL_JoystickClose(wheel);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // Keyed by instance id because that is what the removed event carries.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        PadRumble::attach(pad);
        tilt_.choosePad(pads_);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        PadRumble::detach(it->second);
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // Must follow the erase: choosePad keeps a pad it still finds in the map, and this one is
        // closed.
        tilt_.choosePad(pads_);
        Input::releaseGamepad();
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis;
      // SDL's range is -32768 to 32767, so the lowest value would come out just below -1 without
      // the clamp.
      if (axisOf(event.caxis.axis, axis)) Input::setAxis(axis, std::max(-1.0f, event.caxis.value / 32767.0f));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (name) Input::setButton(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_DROPFILE:
      if (event.drop.file) {
        Input::fileDropped(event.drop.file);
        // SDL hands over ownership of the path, so it is freed once Input has been given it.
        SDL_free(event.drop.file);
      }
      break;
    default: break;
  }
}

// A finger keeps its pointer id from press to lift; without `claim` an unknown finger gets -1.
int Window::fingerPointer(std::int64_t finger, bool claim) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return kFingerBase + it->second;
  if (!claim) return -1;
  // The lowest free index, so ids stay small and are reused as fingers lift.
  int index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [index](const auto& f) { return f.second == index; })) ++index;
  // With indices 0 and 2 taken the search stops at 1, so this finger becomes pointer 1001.
  fingers_[finger] = index;
  return kFingerBase + index;
}

// Mouse events use window units, which can be coarser than pixels: in a window 800 wide with 1600
// pixels, x = 100 becomes 200. The floor of 1 prevents a division by zero.
glm::vec2 Window::mousePixels(int x, int y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return glm::vec2(x, y) * glm::vec2(size()) / glm::vec2(std::max(w, 1), std::max(h, 1));
}

void Window::updateSize() { Input::setWindowSize(glm::vec2(size())); }

// Drawable pixels, not window units; (0, 0) while there is no window.
glm::ivec2 Window::size() const {
  glm::ivec2 pixels{0};
  if (window_) SDL_GL_GetDrawableSize(window_, &pixels.x, &pixels.y);
  return pixels;
}

void Window::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  setFullscreen(!full);
  // Kept, so the options screen shows it and the next run opens so.
  PlayerOptions chosen = *PlayerOptions::get();
  chosen.fullscreen = !full;
  PlayerOptions::save(chosen);
}

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  updateSize();
}

void Window::setWindowedSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  // Only a windowed window is centred again; in fullscreen the position is left alone.
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  updateSize();
}

// vsync_ is true only when it was asked for and the driver accepted it; otherwise holdFrameRate's
// limiter paces the frames. Clearing the count gives the new setting a fresh trial.
void Window::setVsync(bool on) {
  vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  fastSwaps_ = 0;
}

// The swap comes first, because holdFrameRate judges vsync by the moment the swap returned.
void Window::present() {
  swap();
  holdFrameRate();
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::holdFrameRate() {
  const auto now = std::chrono::steady_clock::now();
  // Some drivers accept a swap interval and then do not wait; after a run of
  // instant swaps the limiter takes over for good.
  if (vsync_) {
    // Less than 8333 microseconds since the last present counts as fast, and one slower frame
    // resets the count. The tenth fast one in a row turns vsync_ off and goes straight on to the
    // limiter.
    fastSwaps_ = now - lastPresent_ < kFrame / 2 ? fastSwaps_ + 1 : 0;
    lastPresent_ = now;
    if (fastSwaps_ < 10) return;
    vsync_ = false;
  }
  const auto due = lastPresent_ + kFrame;
  if (now < due) {
    std::this_thread::sleep_until(due);
    // Stepping from the due time, not the wake-up, keeps oversleeping from adding up: due at 16667
    // but awake at 17000, the next frame is still due at 33334.
    lastPresent_ = due;
  } else {
    // A late frame restarts the schedule from now, so no burst of short frames follows to catch
    // up.
    lastPresent_ = now;
  }
}

bool Window::screenshot(const std::string& pngPath) {
  const glm::ivec2 pixels = size();
  if (!window_ || pixels.x <= 0 || pixels.y <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(pixels.x) * pixels.y * 3);
  // This reads the back buffer, so call it after drawing and before the swap, which leaves that
  // buffer's contents undefined.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // The default alignment of 4 would pad a row of 1366 pixels from 4098 to 4100 bytes and write
  // past the end of `rgb`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixels.x, pixels.y, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // GL rows run bottom-up, PNG rows top-down.
  const std::size_t stride = static_cast<std::size_t>(pixels.x) * 3;
  // Rows swap from the outside in: of 5 rows, 0 goes with 4 and 1 with 3, and the middle one
  // stays.
  for (int y = 0; y < pixels.y / 2; ++y) {
    std::swap_ranges(rgb.begin() + y * stride, rgb.begin() + (y + 1) * stride,
                     rgb.begin() + (pixels.y - 1 - y) * stride);
  }
  // Cleared first, so an error left by an earlier call is not reported as the reason for this one.
  errno = 0;
  if (!stbi_write_png(pngPath.c_str(), pixels.x, pixels.y, 3, rgb.data(), static_cast<int>(stride))) {
    Log::error("Could not write the screenshot {}: {}", pngPath, errno ? std::strerror(errno) : "write failed");
    return false;
  }
  return true;
}

}  // namespace platform
