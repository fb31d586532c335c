#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
// Spatial sources are heard fully within this distance, then fade with it.
constexpr float kReferenceDistance = 6.0f;
constexpr float kMaxDistance = 250.0f;
// The device cannot take a pitch of 0; this is as good as held.
constexpr float kLowestPitch = 0.01f;
// Long clips (the music) go to the device a piece at a time, so it keeps no
// second copy of them (and one on disk stays there): a second of sound
// queued ahead, in four pieces.
constexpr float kStreamFrom = 4.0f;  // seconds of clip
constexpr int kStreamPieces = 4;
constexpr float kPieceSeconds = 0.25f;
// A voice that would stop this far from silence (of full scale) is turned
// down first, and one that would start there starts at the wave's next
// crossing of silence, this many seconds on at most: a hard step clicks.
constexpr int kClickSample = 1000;
constexpr float kCrossingWithin = 0.04f;

// Main thread only, like the sources that read them.
struct Groups {
  float effects = 1.0f;
  float music = 1.0f;
  bool ducked = false;
  float duck = 1.0f;  // the music's ducking gain now, moving toward its target
};
Groups& groups() {
  static Groups g;
  return g;
}
}  // namespace

void AudioSystem::setEffectsVolume(float volume) { groups().effects = std::clamp(volume, 0.0f, 1.0f); }
void AudioSystem::setMusicVolume(float volume) { groups().music = std::clamp(volume, 0.0f, 1.0f); }
void AudioSystem::setMusicDucked(bool ducked) { groups().ducked = ducked; }

float AudioSystem::groupGain(AudioSource::Group group) {
  const Groups& g = groups();
  return group == AudioSource::Group::Music ? g.music * g.duck : g.effects;
}

struct AudioSystem::Device {
  struct Voice {
    Ref<AudioSource> source;
    ALuint al = 0;
    const AudioClip* clip = nullptr;
    std::uint64_t playCount = 0;
    bool loop = false;
    std::vector<ALuint> pieces;  // a streamed voice's buffers
    std::size_t next = 0;        // a streamed voice's next sample to queue
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint al = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set for the loopback device
  std::unordered_map<const AudioSource*, Voice> voices;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> spare;
  std::vector<Voice> fading;  // ended voices turned down, stopped at the next render

  ~Device() {
    for (auto& entry : voices) release(entry.second);
    for (Voice& voice : fading) release(voice);
    if (!spare.empty()) alDeleteSources(static_cast<ALsizei>(spare.size()), spare.data());
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.al);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  ALuint buffer(const std::shared_ptr<const AudioClip>& clip) {
    auto& entry = buffers[clip.get()];
    if (entry.al && !entry.clip.expired()) return entry.al;
    if (!entry.al) alGenBuffers(1, &entry.al);
    entry.clip = clip;
    alBufferData(entry.al, AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(short)), clip->sampleRate);
    return entry.al;
  }

  void release(Voice& voice) {
    alSourceStop(voice.al);
    alSourcei(voice.al, AL_BUFFER, 0);
    if (!voice.pieces.empty()) alDeleteBuffers(static_cast<ALsizei>(voice.pieces.size()), voice.pieces.data());
    voice.pieces.clear();
    spare.push_back(voice.al);
  }

  // Queues the clip's next piece in `buffer`, wrapping round a loop; false at a one-shot's end.
  static bool queuePiece(Voice& v, const AudioClip& clip, ALuint buffer) {
    const std::size_t n = clip.frames();
    const auto piece = static_cast<std::size_t>(kPieceSeconds * static_cast<float>(clip.sampleRate));
    std::vector<short> data;
    data.reserve(piece);
    while (data.size() < piece) {
      if (v.next >= n) {
        if (!v.loop || n == 0) break;
        v.next = 0;
      }
      const std::vector<short> part = clip.read(v.next, std::min(piece - data.size(), n - v.next));
      if (part.empty()) break;
      data.insert(data.end(), part.begin(), part.end());
      v.next += part.size();
    }
    if (data.empty()) return false;
    alBufferData(buffer, AL_FORMAT_MONO16, data.data(), static_cast<ALsizei>(data.size() * sizeof(short)),
                 clip.sampleRate);
    alSourceQueueBuffers(v.al, 1, &buffer);
    return true;
  }

  void startStream(Voice& v, const AudioClip& clip, float at) {
    alSourceStop(v.al);
    alSourcei(v.al, AL_BUFFER, 0);
    alSourcei(v.al, AL_LOOPING, AL_FALSE);  // the loop is made by the pieces
    if (v.pieces.empty()) {
      v.pieces.resize(kStreamPieces);
      alGenBuffers(kStreamPieces, v.pieces.data());
    }
    v.next = std::min(clip.frames(), static_cast<std::size_t>(at * static_cast<float>(clip.sampleRate)));
    for (ALuint b : v.pieces) {
      if (!queuePiece(v, clip, b)) break;
    }
    alSourcePlay(v.al);
  }

  // Refills the pieces the device has played; after a frame long enough to
  // drain the queue, starts it again.
  static void feed(Voice& v, const AudioClip& clip) {
    ALint played = 0;
    alGetSourcei(v.al, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
      ALuint b = 0;
      alSourceUnqueueBuffers(v.al, 1, &b);
      queuePiece(v, clip, b);
    }
    ALint state = 0, queued = 0;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    alGetSourcei(v.al, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING && queued > 0) alSourcePlay(v.al);
  }

  // Ends a voice; one still sounding is turned down first and stopped
  // once the device has ramped it to silence.
  void end(Voice& voice) {
    ALint state = 0;
    alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      release(voice);
      return;
    }
    alSourcef(voice.al, AL_GAIN, 0.0f);
    fading.push_back(std::move(voice));
  }

  // Where to start the clip at `at` seconds or a little later without a
  // step: the first sample near silence or where the wave changes sign.
  static float quietStart(const AudioClip& clip, float at) {
    const auto rate = static_cast<float>(clip.sampleRate);
    const auto from = static_cast<std::size_t>(std::max(at, 0.0f) * rate);
    const std::vector<short> near = clip.read(from, static_cast<std::size_t>(kCrossingWithin * rate));
    for (std::size_t i = 0; i < near.size(); ++i) {
      const bool crossed = i > 0 && (near[i] < 0) != (near[i - 1] < 0);
      if (std::abs(near[i]) <= kClickSample || crossed) return static_cast<float>(from + i) / rate;
    }
    return at;
  }

  ALuint newSource() {
    ALuint s = 0;
    if (!spare.empty()) {
      s = spare.back();
      spare.pop_back();
    } else {
      alGenSources(1, &s);
    }
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
    return s;
  }
};

AudioSystem::AudioSystem() : AudioSystem(Output::Default) {}

AudioSystem::AudioSystem(Output output) {
  auto device = std::make_unique<Device>();
  if (output == Output::Default) {
    // A headless run asked for no device: nothing to warn about.
    if (Application::headless()) return;
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
      Log::line("Audio: no sound device; the game runs silent");
      return;
    }
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    device->context = alcCreateContext(device->device, attributes);
  } else {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::line("Audio: the loopback device is not available; the game runs silent");
      return;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device->device = open ? open(nullptr) : nullptr;
    // The limiter a sound card's device has, so a recording clips no more than what is heard.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kLoopbackRate,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,        0};
    if (device->device) device->context = alcCreateContext(device->device, attributes);
  }
  if (!device->context || !alcMakeContextCurrent(device->context)) {
    Log::line("Audio: the sound device would not start; the game runs silent");
    return;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  device_ = std::move(device);
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::hasDevice() const { return device_ != nullptr; }

int AudioSystem::voices() const { return device_ ? static_cast<int>(device_->voices.size()) : 0; }

void AudioSystem::setListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  if (!device_) return;
  const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::render() {
  Groups& g = groups();
  const float step = (1.0f - kDuckedShare) * Time::unscaledDeltaTime() / kDuckSeconds;
  g.duck = std::clamp(g.duck + (g.ducked ? -step : step), kDuckedShare, 1.0f);
  if (!device_) return;
  Device& d = *device_;
  for (Device::Voice& voice : d.fading) d.release(voice);
  d.fading.clear();
  // Voices whose source went, stopped or changed its clip end first, so a
  // new source at a freed address starts afresh.
  for (auto it = d.voices.begin(); it != d.voices.end();) {
    AudioSource* s = it->second.source.get();
    if (s && s->isPlaying() && s->clip.get() == it->second.clip) {
      ++it;
      continue;
    }
    d.end(it->second);
    it = d.voices.erase(it);
  }
  for (AudioSource* s : AudioSource::all()) {
    if (!s->isPlaying()) continue;
    auto [it, made] = d.voices.try_emplace(s);
    Device::Voice& v = it->second;
    if (made) {
      v.source = Ref<AudioSource>(s);
      v.al = d.newSource();
      v.clip = s->clip.get();
    }
    const bool streamed = s->clip->onDisk() || s->clip->length() >= kStreamFrom;
    v.loop = s->loop;
    alSourcef(v.al, AL_GAIN, s->effectiveGain());
    alSourcef(v.al, AL_PITCH, std::max(s->pitch, kLowestPitch));
    alSourcei(v.al, AL_LOOPING, s->loop && !streamed ? AL_TRUE : AL_FALSE);
    if (s->spatial) {
      const glm::vec3 p = s->transform().position();
      alSourcei(v.al, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
    } else {
      alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v.al, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    if (v.playCount != s->playCount_) {
      if (!s->clip->made.load(std::memory_order_acquire)) continue;  // starts once made, where its clock has got to
      v.playCount = s->playCount_;
      const float from = Device::quietStart(*s->clip, s->time());
      if (streamed) {
        d.startStream(v, *s->clip, from);
        continue;
      }
      alSourceStop(v.al);
      alSourcei(v.al, AL_BUFFER, static_cast<ALint>(d.buffer(s->clip)));
      alSourcef(v.al, AL_SEC_OFFSET, from);
      alSourcePlay(v.al);
    } else if (streamed) {
      Device::feed(v, *s->clip);
    }
  }
  // Buffers of clips nobody holds any more.
  for (auto it = d.buffers.begin(); it != d.buffers.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    alDeleteBuffers(1, &it->second.al);
    it = d.buffers.erase(it);
  }
}

std::vector<float> AudioSystem::mix(int frames) {
  if (!device_ || !device_->renderSamples || frames <= 0) return {};
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  device_->renderSamples(device_->device, samples.data(), frames);
  return samples;
}

}  // namespace platform
