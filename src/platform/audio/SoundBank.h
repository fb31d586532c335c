#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// The game's sounds by name, each made on first use and kept for the run
// (mono, 48 kHz): the cues of CueSounds ("click", "typing", "footstep",
// "door-open", "door-close", "coin", "checkpoint", "checkpost", "unlock",
// "complete", "fail", "splash"), the bus's of BusSounds ("horn", "skid",
// "reverse-beep", "indicator", "air-brake", "rolling", "rolling-gravel", "rolling-mud",
// "impact"), the EngineLayers ("engine", "engine-1".."engine-3",
// "engine-load-0".."engine-load-3", "engine-whine"), the WorldSounds
// ("city-ambience", "wind", "rain") and the MusicTunes ("menu-music",
// "radio0".."radio4"). Loops join end to start without a click.
// Safe to call from a loading thread.
class SoundBank {
 public:
  // Never null: an unknown name is logged once and gives a short silence.
  static std::shared_ptr<const AudioClip> get(const std::string& name);
  // At once, never waiting: a clip still being made (on a worker) comes
  // back not yet made but knowing its length, and the sound device starts
  // it once it is. For the music, so no scene waits for it. Headless, as get().
  static std::shared_ptr<const AudioClip> getSoon(const std::string& name);
  static bool has(const std::string& name);
  // Makes these clips now, side by side on worker threads (the tunes one
  // after another, in the order given), and waits.
  static void prefetch(const std::vector<std::string>& names);
  static std::vector<std::string> names();
  // Every name but the tunes' and the long ambient loops' ("city-ambience",
  // "wind", "rain"): what is worth making before a scene asks for it. Only
  // some levels play each loop, and it comes in once made.
  static std::vector<std::string> effectsMadeAhead();
  // A run with nothing to hear (headless, not recording) makes no sound:
  // clips keep their names and lengths, so sources time out as they would,
  // but hold no samples. Switching forgets the clips made until then;
  // going silent also ends the tunes under way, so leaving waits for none.
  static void setSilent(bool silent);
};

}  // namespace platform
