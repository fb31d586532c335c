// Any text as a level the editor opens: its mode is read, it is checked and
// edited, and every edit undone gives the text back; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/LevelDraft.h"
#include "levels/LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LevelDraft draft(text, LevelSource::modeOf(text));
  draft.problems({2.5f, 3.2f, 12.0f});
  draft.add("route", {"-200", "-300", "30"});
  draft.set("theme.time", {"dusk"});
  draft.insert("bays", 0, {"at=5", "size=1,2;3,4"});
  draft.remove("route", 0);
  draft.problems({2.5f, 3.2f, 12.0f});
  while (draft.undo()) {
  }
  if (draft.text() != text) std::abort();
  return 0;
}
