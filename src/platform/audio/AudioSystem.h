#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace platform {

class AudioClip;

// The sound device (OpenAL Soft). Once a frame it starts and stops device
// voices to match the AudioSources and sets each playing one's gain
// (effectiveGain), pitch and position, and places the listener. With no
// device, or in a headless run, it stays silent and everything else works
// the same; a missing device is said once in the log. Clips of four seconds
// or more (the music) are streamed to the device a piece at a time rather
// than copied into it whole.
//
// Tests open the loopback device instead and mix samples on demand.
class AudioSystem : public EngineSystem {
 public:
  enum class Output { Default, Loopback };

  AudioSystem();
  explicit AudioSystem(Output output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int order() const override { return 200; }  // after the renderer has placed the camera
  void render() override;

  bool hasDevice() const;
  // Where the listener is; the app sets it from the camera each frame.
  void setListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up = kUp);
  // Device voices playing now.
  int voices() const;

  // The player's volumes (0..1) of sound effects and of music, multiplied
  // into every source of the group beside the listener volume. Ducked music
  // falls to kDuckedShare over a moment while a dialog or an advert is up,
  // and comes back the same way.
  static void setEffectsVolume(float volume);
  static void setMusicVolume(float volume);
  static void setMusicDucked(bool ducked);
  static float groupGain(AudioSource::Group group);
  static constexpr float kDuckedShare = 0.3f;
  static constexpr float kDuckSeconds = 0.4f;  // from full to ducked

  // Loopback only: mixes the next `frames` stereo frames at kLoopbackRate
  // (interleaved left, right); empty without a loopback device.
  static constexpr int kLoopbackRate = 48000;
  std::vector<float> mix(int frames);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

}  // namespace platform
