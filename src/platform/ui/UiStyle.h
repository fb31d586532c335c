#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace platform {

// The look a UiBuilder gives what it makes, so one scene's screens match.
struct UiStyle {
  // Plain colour rectangles: corner radius, drawn by the renderer.
  float rectCorner = 0.0f;

  // Buttons: a rounded rectangle of the button's colour. Without a border
  // the renderer rounds it; with one it is painted, the border in the colour
  // darkened.
  float buttonCorner = 12.0f;
  float buttonBorder = 0.0f;

  // Captions: one bold line on the button, this far inside its edges, its
  // font size chosen from the button's size and the caption (by default
  // fitCaption).
  std::string captionName = "Label";
  float captionInset = 0.0f;
  glm::vec4 captionColour{1.0f};
  bool captionOutline = true;
  std::function<float(glm::vec2 buttonSize, const std::string& caption)> captionFontSize = fitCaption;

  // Boxes: painted rounded panels; framed ones have a border inside the edge.
  float boxCorner = 12.0f;
  float framedBoxCorner = 16.0f;
  float frameWidth = 3.0f;
  glm::vec4 frameColour{1.0f};

  // Recolour what the builder is given for boxes and rectangles, and for
  // texts (a high-contrast look); unset, colours are used as given.
  std::function<glm::vec4(glm::vec4)> boxColour;
  std::function<glm::vec4(glm::vec4)> textColour;

  // Scaled to the button's height, and smaller when needed to keep the
  // caption on one line.
  static float fitCaption(glm::vec2 buttonSize, const std::string& caption);
};

}  // namespace platform
