#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// Sounds by name, each made on first use and kept for the run (mono,
// 48 kHz). The vehicle's own sounds are built in: the BusSounds ("horn",
// "skid", "reverse-beep", "indicator", "air-brake", "rolling",
// "rolling-gravel", "rolling-mud", "impact") and the EngineLayers ("engine",
// "engine-1".."engine-3", "engine-load-0".."engine-load-3", "engine-whine");
// the game adds its own at start. Loops join end to start without a click.
// Safe to call from a loading thread.
class SoundBank {
 public:
  // When a window run makes a sound before a scene asks for it.
  struct Warm {
    bool first = false;  // before all else, in the order added
    bool ahead = true;   // false: once a scene asks (a long loop only some levels play)
    bool tune = false;   // music: made on the one synth, one tune after another
  };
  // How to make a sound, and how long it is without making it.
  struct Recipe {
    float seconds = 0.1f;
    std::function<std::shared_ptr<AudioClip>(float seconds)> make;
    Warm warm;
  };
  // At start, before any sound is asked for; a name added again is replaced.
  static void add(const std::string& name, Recipe recipe);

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
  // Every name but the tunes' and the long loops': what is worth making
  // before a scene asks for it. Only some levels play each loop, and it
  // comes in once made.
  static std::vector<std::string> effectsMadeAhead();
  // What a window run makes while it opens, in order: the sounds wanted
  // first, the other tunes, then the effects made ahead.
  static std::vector<std::string> warmUp();
  // A run with nothing to hear (headless, not recording) makes no sound:
  // clips keep their names and lengths, so sources time out as they would,
  // but hold no samples. Switching forgets the clips made until then;
  // going silent also ends the tunes under way, so leaving waits for none.
  static void setSilent(bool silent);
};

}  // namespace platform
