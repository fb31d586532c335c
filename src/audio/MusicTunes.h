#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioClip;
}  // namespace platform

// The menu theme ("menu-music") and the five radio tunes ("radio0" ..
// "radio4"), each a band arranged in code and played on General MIDI
// instruments by the FluidRenderer: melody, chords, bass and drums, in a
// style of its own, looping. Kept on the renderer's shelf, a tune stays in
// its file there and is read while it plays.
class MusicTunes {
 public:
  static std::vector<std::string> names();
  // The loop's length, known without playing it.
  static float seconds(const std::string& name);
  static std::shared_ptr<platform::AudioClip> make(const std::string& name, float seconds);
  // Puts every tune in the SoundBank.
  static void addToBank();
};
