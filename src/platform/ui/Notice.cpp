#include "platform/ui/Notice.h"

#include <sstream>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
constexpr float kFontSize = 24.0f;
constexpr float kWidth = 1160.0f;
// Roughly the most characters a line of kWidth holds at kFontSize.
constexpr std::size_t kLineChars = 88;

// Greedy word wrap; a word longer than a line (a path) keeps a line of its own.
std::vector<std::string> wrapped(const std::string& message) {
  std::vector<std::string> lines;
  std::istringstream words(message);
  std::string word;
  while (words >> word) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= kLineChars) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}
}  // namespace

void Notice::show(const std::string& message) {
  if (Notice* shown = SceneObject::findObjectOfType<Notice>()) shown->object().destroy();
  const std::vector<std::string> lines = wrapped(message);
  const float lineHeight = kFontSize * 1.4f;
  auto& card = SceneObject::create("Notice").add<Image>();
  card.setAnchor({0.5f, 1.0f});
  card.pivot = {0.5f, 1.0f};
  card.offset = {0.0f, -24.0f};
  card.size = {kWidth + 40.0f, lineHeight * static_cast<float>(lines.size()) + 24.0f};
  card.color = {0.08f, 0.08f, 0.06f, 0.9f};
  card.cornerRadius = 10.0f;
  card.sortOrder = 40;  // over dialogs and advert overlays
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto& line = SceneObject::create("Line" + std::to_string(i), &card.object()).add<Text>();
    line.setAnchor({0.5f, 0.0f});
    line.offset = {0.0f, 12.0f + lineHeight * (static_cast<float>(i) + 0.5f)};
    line.size = {kWidth, lineHeight};
    line.fontSize = kFontSize;
    line.text = lines[i];
  }
  card.object().add<Notice>().until_ = Time::unscaledTime() + kSeconds;
}

void Notice::update() {
  if (Time::unscaledTime() >= until_) object().destroy();
}

}  // namespace platform
