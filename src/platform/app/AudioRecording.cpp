#include "platform/app/AudioRecording.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {
constexpr int kRate = AudioSystem::kLoopbackRate;
// The speakers are fed as frames are mixed; past this much queued the game
// runs ahead of them (a stalled device), and the excess is dropped.
constexpr std::uint32_t kMostQueued = kRate / 4 * 2 * sizeof(float);
}  // namespace

AudioRecording::~AudioRecording() {
  wav_.close();
  if (speakers_) {
    SDL_CloseAudioDevice(speakers_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioRecording::start(const std::string& path, bool toSpeakers, std::string& error) {
  auto audio = std::make_unique<AudioSystem>(AudioSystem::Output::Loopback);
  if (!audio->hasDevice()) {
    error = "this OpenAL has no loopback device to mix into";
    return false;
  }
  if (!wav_.open(path, kRate, error)) return false;
  audio_ = audio.get();
  Engine::get().addService(typeid(AudioSystem), std::move(audio));
  if (toSpeakers && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    speakers_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (speakers_) {
      SDL_PauseAudioDevice(speakers_, 0);
    } else {
      Log::line("Audio: no speakers to play the recorded mix on; recording only");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  return true;
}

void AudioRecording::afterFrame(double seconds) {
  if (!audio_) return;
  placeEarWithoutRenderer();
  seconds_ += seconds;
  const auto due = static_cast<std::uint64_t>(std::llround(seconds_ * kRate));
  if (due <= mixed_) return;
  const std::vector<float> mix = audio_->mix(static_cast<int>(due - mixed_));
  mixed_ = due;
  wav_.write(mix.data(), mix.size() / 2);
  if (speakers_ && SDL_GetQueuedAudioSize(speakers_) < kMostQueued) {
    SDL_QueueAudio(speakers_, mix.data(), static_cast<std::uint32_t>(mix.size() * sizeof(float)));
  }
}

// The renderer puts the ear at the camera it draws first; a headless run has
// no renderer, so the same camera is found here.
void AudioRecording::placeEarWithoutRenderer() {
  if (Engine::get().findService<Renderer>()) return;
  const Camera* first = nullptr;
  Engine::get().forEachActiveObject([&first](SceneObject& object) {
    for (const auto& behaviour : object.behaviours()) {
      auto* camera = dynamic_cast<const Camera*>(behaviour.get());
      if (camera && camera->enabled() && (!first || camera->depth < first->depth)) first = camera;
    }
    return true;
  });
  if (!first) return;
  const Transform& ear = first->transform();
  audio_->setListenerPose(ear.position(), ear.forward(), ear.up());
}

}  // namespace platform
