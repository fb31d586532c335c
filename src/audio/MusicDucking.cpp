/*
 * The duck flag is worked out afresh on every update, so it needs no open or close events, and it
 * is cleared on disable because no later update would.
 */
#include "audio/MusicDucking.h"

#include <algorithm>

#include "platform/ads/AdOverlay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"

void MusicDucking::update() {
  const bool dialogUp = std::any_of(dialogs.begin(), dialogs.end(),
                                    [](const platform::SceneObject* d) { return d && d->activeInHierarchy(); });
  platform::AudioSystem::setMusicDucked(dialogUp || platform::AdOverlay::current() != nullptr);
}

void MusicDucking::onDisable() { platform::AudioSystem::setMusicDucked(false); }
