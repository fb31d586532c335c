/*
 * Loads FluidSynth at run time and fills one static table of function pointers, handed out only if
 * every lookup succeeds. The first get() runs open(); later calls return that same result, so a
 * failure lasts for the run and is not retried.
 */
#include "platform/audio/FluidSynthLibrary.h"

#include <dlfcn.h>

#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr const char* kLibrary = "libfluidsynth.so.3";

// Function is deduced from the table's field, whose type comes from FluidSynth's header, so the
// cast follows the declared signature. A name dlsym can't find leaves the field null.
template <class Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const FluidSynthLibrary* open() {
  // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load instead of
  // a later render.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Log::line("Audio: {} would not open ({}); the music stays silent", kLibrary, dlerror());
    return nullptr;
  }
  static FluidSynthLibrary f{};
  // The chain stops at the first missing name, leaving later fields null.
  const bool all =
      bind(library, "new_fluid_settings", f.newSettings) && bind(library, "delete_fluid_settings", f.deleteSettings) &&
      bind(library, "fluid_settings_setnum", f.setNumber) && bind(library, "fluid_settings_setint", f.setInteger) &&
      bind(library, "new_fluid_synth", f.newSynth) && bind(library, "delete_fluid_synth", f.deleteSynth) &&
      bind(library, "fluid_synth_sfload", f.loadSoundFont) &&
      bind(library, "fluid_synth_get_sfont_by_id", f.soundFontById) &&
      bind(library, "fluid_synth_add_sfont", f.addSoundFont) &&
      bind(library, "fluid_synth_remove_sfont", f.removeSoundFont) &&
      bind(library, "fluid_synth_program_change", f.programChange) &&
      bind(library, "fluid_synth_cc", f.controlChange) && bind(library, "fluid_synth_noteon", f.noteOn) &&
      bind(library, "fluid_synth_noteoff", f.noteOff) && bind(library, "fluid_synth_write_float", f.writeFloat) &&
      bind(library, "fluid_set_log_function", f.setLogFunction);
  if (!all) {
    Log::line("Audio: {} lacks a function the music needs; the music stays silent", kLibrary);
    return nullptr;
  }
  // FluidSynth's own chatter would go to stderr; its errors show as a silent clip instead.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    f.setLogFunction(level, nullptr, nullptr);
  return &f;  // kept open for the run: renders may be under way at exit
}
}  // namespace

const FluidSynthLibrary* FluidSynthLibrary::get() {
  // Threads arriving together wait for a single open(), so none sees a half-filled table.
  static const FluidSynthLibrary* const library = open();
  return library;
}

}  // namespace platform
