#pragma once

// The game's one-shot cues: buttons, doors, footsteps, pick-ups and the
// outcome fanfares, each designed and named in CueSounds.cpp. The tuned ones
// are played on General MIDI instruments (FluidRenderer); the rest are
// synthesized.
class CueSounds {
 public:
  // Puts every cue in the SoundBank, each made on first use.
  static void addToBank();
};
