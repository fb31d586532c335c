#pragma once
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

// A window size as the command line and the options file write it, "WxH",
// within what a desktop can show.
struct WindowSize {
  int width = 1280;
  int height = 720;

  static constexpr int kMinWidth = 160, kMinHeight = 120, kMax = 16384;

  static std::optional<WindowSize> parse(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view digits, int lo, int& out) {
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
      return error == std::errc() && end == digits.data() + digits.size() && out >= lo && out <= kMax;
    };
    WindowSize size;
    if (!number(text.substr(0, x), kMinWidth, size.width) || !number(text.substr(x + 1), kMinHeight, size.height)) {
      return std::nullopt;
    }
    return size;
  }
  // What parse accepts, for messages.
  static std::string accepted() { return fmt::format("WxH, {}x{} to {}x{}", kMinWidth, kMinHeight, kMax, kMax); }
  std::string text() const { return fmt::format("{}x{}", width, height); }
};

}  // namespace platform
