#include "platform/app/OptionsApplier.h"

#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"

namespace platform {

OptionsApplier::OptionsApplier(Window* window) : window_(window), applied_(PlayerOptions::get()) {}

Quality OptionsApplier::renderQuality(PlayerOptions::Quality quality) {
  switch (quality) {
    case PlayerOptions::Quality::Low: return Quality::Low;
    case PlayerOptions::Quality::High: return Quality::High;
    case PlayerOptions::Quality::Medium: break;
  }
  return Quality::Medium;
}

void OptionsApplier::apply() {
  const auto now = PlayerOptions::get();
  if (now == applied_) return;
  const PlayerOptions& was = *applied_;
  // The renderer rebuilds its shadow map and scene target at the next frame.
  if (now->quality != was.quality) GraphicsQuality::setQuality(renderQuality(now->quality));
  if (now->effectsVolume != was.effectsVolume) AudioSystem::setEffectsVolume(now->effectsVolume);
  if (now->musicVolume != was.musicVolume) AudioSystem::setMusicVolume(now->musicVolume);
  const bool windowChanged = now->fullscreen != was.fullscreen || now->vsync != was.vsync ||
                             now->resolution.width != was.resolution.width ||
                             now->resolution.height != was.resolution.height;
  if (window_ && windowChanged) {
    // All of it, so a window the command line made becomes the one chosen.
    window_->setFullscreen(now->fullscreen);
    window_->setWindowedSize(now->resolution.width, now->resolution.height);
    window_->setVsync(now->vsync);
  }
  applied_ = now;
}

}  // namespace platform
