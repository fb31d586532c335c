#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/TiltSensor.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The desktop window: an OpenGL 3.3 core context, and the events that feed
// platform::Input (mouse as pointer 0, fingers as 1000+, keys, gamepads).
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // False, with one log line saying why, when no GL 3.3 core context is had.
  bool open(const WindowOptions& options);
  // False once the window has been closed.
  bool pollEvents();
  // Swaps; holds the frame to ~60 fps when vsync is off or does not hold it.
  void present();
  // The two halves of present, for a loop that swaps while a frame is under way.
  void swap();
  void holdFrameRate();
  // The frame just rendered (before present), as a PNG.
  bool screenshot(const std::string& pngPath);
  glm::ivec2 size() const;  // drawable pixels
  void toggleFullscreen();
  // The player's choices while running. The size is the window's when not
  // fullscreen; a fullscreen window takes it when it leaves fullscreen.
  void setFullscreen(bool on);
  void setWindowedSize(int width, int height);
  void setVsync(bool on);

 private:
  void handle(const SDL_Event& event);
  void setIcon();
  void updateSize();
  glm::vec2 mousePixels(int x, int y) const;
  int fingerPointer(std::int64_t finger, bool claim);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlStarted_ = false;
  bool open_ = false;
  bool vsync_ = false;
  int fastSwaps_ = 0;  // consecutive swaps that returned at once despite vsync
  std::chrono::steady_clock::time_point lastPresent_{};
  std::map<std::int64_t, int> fingers_;                // finger -> index for its pointer id
  std::map<std::int32_t, _SDL_GameController*> pads_;  // by joystick instance id
  TiltSensor tilt_;
};

}  // namespace platform
