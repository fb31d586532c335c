#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// A level of the player's own being edited: the text of its source and
// every state it has had since it was opened, so any edit can be undone and
// redone without limit. An edit changes the JSON document and writes it out
// again; the text as opened stays the first state, so undoing every edit
// gives back the file byte for byte.
//
// Fields are named as the file names them, dotted into objects and lists
// ("theme.time", "roadActors.0.speed"). A value is given as words: one
// number (`450`), numbers for a list entry (`-200 -300 30`), `key=value`
// words for an object (`at=67 side=-19.5 size=18,22`; `;` between the
// points of a list of points), or a text.
class LevelDraft {
 public:
  // A new level of `mode` (0 city, 1 off-road): a name, a district and a
  // theme, and nothing on the map yet.
  static LevelDraft fresh(int mode);
  // The text of a file as opened, of `mode`.
  LevelDraft(std::string text, int mode);

  const std::string& text() const { return states_[at_]; }
  int mode() const { return mode_; }

  // Each edit returns "" when made, or why it was refused (nothing changed).
  std::string add(const std::string& field, const std::vector<std::string>& value);
  std::string insert(const std::string& field, std::size_t index, const std::vector<std::string>& value);
  // Puts a new value in place of entry `index`: a point dragged elsewhere.
  std::string move(const std::string& field, std::size_t index, const std::vector<std::string>& value);
  std::string remove(const std::string& field, std::size_t index);
  // Sets a field; one that holds a text takes the words as one text.
  std::string set(const std::string& field, const std::vector<std::string>& value);

  bool undo();
  bool redo();
  std::size_t undoable() const { return at_; }
  std::size_t redoable() const { return states_.size() - 1 - at_; }

  // The problems --check-levels finds in the level as it stands, each as
  // "field: reason", checked against `largestBus`.
  std::vector<std::string> problems(glm::vec3 largestBus) const;

 private:
  std::string change(const std::string& field, std::size_t index, const std::vector<std::string>& value, int kind);

  int mode_ = 0;
  std::vector<std::string> states_;
  std::size_t at_ = 0;
};
