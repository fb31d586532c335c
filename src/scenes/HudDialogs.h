#pragma once
#include <glm/glm.hpp>
#include <string>

#include "scenes/GameHud.h"

namespace platform {
class SceneObject;
class Text;
class UiBuilder;
}  // namespace platform

// The HUD's dialogs over a dimmed view, later ones drawn over earlier ones:
// pause, the three outcomes, the rating request, the fuel offer and its two
// answers. Each root is named as its registry field and starts hidden.
class HudDialogs {
 public:
  HudDialogs(platform::UiBuilder& ui, platform::SceneObject& hud, const GameHud::Wires& wires)
      : ui_(ui), hud_(hud), wires_(wires) {}

  void build();

 private:
  void buildPause();
  void buildPauseChoices();
  void buildLevelComplete();
  void buildLevelFail();
  void buildTimeUp();
  void buildRateUs();
  void buildFuelOffer();
  void buildRefuelled();
  void buildNotEnoughCash();

  // A dialog's window; its root, the dimmer that takes every press so
  // nothing behind it reacts, is the window's parent.
  platform::SceneObject& dialog(const std::string& name, const std::string& title, glm::vec2 size, glm::vec4 accent);
  // An outcome dialog: coins and time rows, home and retry, and next when
  // there is a next level to go to. Returns the window.
  platform::SceneObject& outcome(const std::string& name, const std::string& title, glm::vec4 accent,
                                 const std::string& prefix, platform::Text*& coins, platform::Text*& time, bool next);

  platform::UiBuilder& ui_;
  platform::SceneObject& hud_;
  const GameHud::Wires& wires_;
};
