#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

// The inputs of one run as they leave the input layer: each frame's time
// step, each drive and stick read, each button press and release. Recording
// hands the game the values exactly as the tape keeps them (drives and sticks
// in steps of 1/32767), so playing the tape back gives the very same run.
// Playing back, the taps answer from the tape and the devices are not heard.
class InputTape {
 public:
  struct Drive {
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;
    bool operator==(const Drive&) const = default;
  };
  struct ButtonEvent {
    std::uint32_t frame = 0;  // index into frameSteps
    bool press = true;        // else a release
    bool over = false;        // a release over the button clicks it
    std::string path;         // the button's object, "Parent/Child" from its root
    bool operator==(const ButtonEvent&) const = default;
  };

  std::vector<float> frameSteps;
  std::vector<Drive> drives;  // one per read, in the order the game read them
  std::vector<glm::vec2> sticks;
  std::vector<ButtonEvent> buttons;

  enum class Mode { Off, Recording, Playing };
  static Mode mode();
  static void startRecording();
  // Ends a recording or a playback; returns what was recorded.
  static InputTape stop();
  static void startPlayback(InputTape tape);
  // Playing back, once every recorded frame has been given.
  static bool playbackFinished();
  // Playing back: what has been given so far becomes a recording, and the
  // run goes on from there (a replayed run handed back to its player).
  static void resumeRecording();

  // A value as the tape keeps it: drives and sticks in 1/32767 steps.
  static float quantized(float value);
  // A window's measured frame time in the tape's 0.1 ms steps.
  static float quantizedStep(float seconds);

  // The taps. Each returns what the game is to use: the live value (as kept)
  // when recording or off, the recorded one when playing back.
  static float frameStep(float live);
  static Drive drive(const Drive& live);
  static glm::vec2 stick(glm::vec2 live);
  // Whether a press or release from the devices goes ahead: recorded when
  // recording; refused when playing back, unless the tape itself gives it.
  static bool letButton(const std::string& path, bool press, bool over);
  // Playing back: the button events of the frame under way, applied by the
  // canvas in place of the pointers.
  static std::vector<ButtonEvent> dueButtons();
  // Marks the presses the canvas makes from the tape.
  class Applying {
   public:
    Applying();
    ~Applying();
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;
  };
};

}  // namespace platform
