#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// Plays note lists on General MIDI instruments of a SoundFont (FluidSynth,
// with its reverb and chorus) into a clip, offline. Renders from several
// threads take turns on one synth, so the SoundFont is loaded once.
class FluidRenderer {
 public:
  struct Channel {
    int program = 0;  // General MIDI, from 0; channel 9 is the drum kit whatever it says
    int volume = 100;
    int reverb = 40;
    int chorus = 0;
  };
  struct Note {
    double start = 0.0;   // seconds
    double length = 0.5;  // seconds held
    int channel = 0;
    int key = 60;
    int velocity = 100;
  };

  // Keeps the SoundFont loaded while it lives, for renders one after
  // another (loading it costs more than playing a tune).
  class Session {
   public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
  };

  // While stopped, renders (those under way too) end at once, unfinished:
  // for a run that has nothing more to hear, so leaving waits for no tune.
  static void stopRendering(bool stop);

  // Renders are kept in files in `directory` and read back by later runs;
  // empty (as at first): none kept.
  static void keepRendersIn(std::filesystem::path directory);

  // Where a render is wanted: its samples in memory, or left in its file
  // on the shelf (for a tune, read while it plays). Without a shelf, or
  // when the file cannot be written, a render is in memory.
  enum class Keep { InMemory, OnShelf };

  // The SoundFont that will be played; empty when none is installed.
  static const std::string& soundFont();
  // `seconds` of sound; a loop gets what rings on past its end (release
  // and reverb) folded back onto its start, so it joins as played through.
  // Without a SoundFont it is silent of that length, said once in the log.
  static std::shared_ptr<AudioClip> render(const std::string& name, const std::vector<Channel>& channels,
                                           const std::vector<Note>& notes, double seconds, bool loop, int sampleRate,
                                           Keep keep = Keep::InMemory);
};

}  // namespace platform
