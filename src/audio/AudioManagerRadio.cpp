/*
 * Plays radio tracks by number through a single music source, so one track replaces another. The
 * registered instance gives other code access to it; the source and clips must be filled in before
 * a track is asked for.
 */
#include "audio/AudioManagerRadio.h"

#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<AudioManagerRadio>;

AudioManagerRadio* AudioManagerRadio::instance() { return Single::registered(); }

void AudioManagerRadio::onCreate() { Single::claimFirstOrInert(*this); }

void AudioManagerRadio::MusicPlaying(int musicNumber, float volume, bool loop) {
  // With five clips the valid numbers are 0 to 4. A refused request leaves the current track
  // playing.
  if (!radioMusicSourceGP || musicNumber < 0 || musicNumber >= static_cast<int>(radioMusicClipGP.size())) {
    platform::Log::line("AudioManagerRadio: no radio track {}", musicNumber);
    return;
  }
  radioMusicSourceGP->clip = radioMusicClipGP[static_cast<std::size_t>(musicNumber)];
  radioMusicSourceGP->volume = volume;
  radioMusicSourceGP->loop = loop;
  radioMusicSourceGP->play();
}

platform::SceneReferences AudioManagerRadio::references() const {
  return platform::SceneReferences("AudioManagerRadio")
      .add("radioMusicSourceGP", radioMusicSourceGP)
      .add("radioMusicClipGP", radioMusicClipGP, 5);
}
