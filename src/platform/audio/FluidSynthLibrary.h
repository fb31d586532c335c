#pragma once
#include <fluidsynth.h>

namespace platform {

// FluidSynth, opened the first time a tune is rendered rather than linked:
// it brings some forty libraries (sound servers, codecs, GLib) that a run
// whose tunes are all kept on disk, and any headless run, never needs.
// The functions the renderer plays with, or null (said once in the log)
// when the library would not open.
struct FluidSynthLibrary {
  decltype(&new_fluid_settings) newSettings;
  decltype(&delete_fluid_settings) deleteSettings;
  decltype(&fluid_settings_setnum) setNumber;
  decltype(&fluid_settings_setint) setInteger;
  decltype(&new_fluid_synth) newSynth;
  decltype(&delete_fluid_synth) deleteSynth;
  decltype(&fluid_synth_sfload) loadSoundFont;
  decltype(&fluid_synth_get_sfont_by_id) soundFontById;
  decltype(&fluid_synth_add_sfont) addSoundFont;
  decltype(&fluid_synth_remove_sfont) removeSoundFont;
  decltype(&fluid_synth_program_change) programChange;
  decltype(&fluid_synth_cc) controlChange;
  decltype(&fluid_synth_noteon) noteOn;
  decltype(&fluid_synth_noteoff) noteOff;
  decltype(&fluid_synth_write_float) writeFloat;
  decltype(&fluid_set_log_function) setLogFunction;

  static const FluidSynthLibrary* get();
};

}  // namespace platform
