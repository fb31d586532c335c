/*
 * Holds one process-wide volume, starting at full, which setVolume() clamps to 0..1.
 */
#include "platform/core/AudioListener.h"

#include <algorithm>

namespace platform {
namespace {
float listenerVolume = 1.0f;
}

float AudioListener::volume() { return listenerVolume; }
void AudioListener::setVolume(float volume) { listenerVolume = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace platform
