#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// The game's sounds by name, each synthesized on first use and kept for the
// run: "click", "horn", "door-open", "door-close", "coin", "checkpoint",
// "checkpost", "unlock", "complete", "fail", "engine", "skid",
// "reverse-beep", "footstep", "indicator", "typing", "menu-music" and
// "radio0".."radio4". The loops ("engine", "skid", "reverse-beep",
// "indicator", "menu-music", radios) join end to start without a click.
// Safe to call from a loading thread.
class SoundBank {
 public:
  // Never null: an unknown name is logged once and gives a short silence.
  static std::shared_ptr<const AudioClip> get(const std::string& name);
  static bool has(const std::string& name);
  // Makes these clips now, side by side on worker threads, and waits.
  static void prefetch(const std::vector<std::string>& names);
  static std::vector<std::string> names();
  // A run with nothing to hear (headless, not recording) makes no sound:
  // clips keep their names and lengths, so sources time out as they would,
  // but hold no samples. Set before the first clip is asked for.
  static void setSilent(bool silent);
};

}  // namespace platform
