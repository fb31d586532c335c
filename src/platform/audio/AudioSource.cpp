/*
 * Keeps playback as a clock that needs no device. play() sets a mark, position() adds the time
 * since then at the current pitch, and update() moves the mark on. The constructor enters the
 * source in a shared registry, where AudioSystem::render() finds it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::vector<AudioSource*>& registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}
}  // namespace

AudioSource::AudioSource() { registry().push_back(this); }

AudioSource::~AudioSource() { std::erase(registry(), this); }

const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

// With 2 s played at the mark and 3 s since at pitch 0.5, this gives 3.5 s; a negative pitch
// counts as 0.
double AudioSource::position() const { return played_ + (Time::unscaledTime() - markedAt_) * std::max(pitch, 0.0f); }

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  played_ = 0.0;
  markedAt_ = Time::unscaledTime();
  ++playCount_;
}

void AudioSource::stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || position() < clip->length();
}

float AudioSource::effectiveGain() const {
  if (!isActiveAndEnabled()) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume() * AudioSystem::groupGain(group);
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  const double length = clip->length();
  const double at = position();
  // At 7 s, a looped 3 s clip reads 1 s.
  return static_cast<float>(loop && length > 0.0 ? std::fmod(at, length) : std::min(at, length));
}

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::update() {
  if (!playing_) return;
  // Marks the position once a frame, so a pitch change counts from now on.
  played_ = position();
  markedAt_ = Time::unscaledTime();
  // Makes a one-shot's end final, so setting loop afterwards does not revive it.
  if (!isPlaying()) playing_ = false;
}

}  // namespace platform
