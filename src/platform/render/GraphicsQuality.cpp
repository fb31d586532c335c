/*
 * Keeps the quality presets and the one chosen level, which current() looks up anew at each call.
 */
#include "platform/render/GraphicsQuality.h"

#include <array>
#include <atomic>

namespace platform {
namespace {
// Indexed by the Quality value, so rows must stay in the enum's order and values in the struct's
// field order.
constexpr std::array<GraphicsQuality, 3> kLevels{{
    {Quality::Low, 0.6f, 0, false, 512, 1, 256, 128, 1, false, 650.0f, false},
    {Quality::Medium, 0.8f, 0, true, 1024, 4, 1024, 256, 4, true, 1100.0f, true},
    {Quality::High, 1.0f, 4, true, 2048, 4, 2048, 512, 8, true, 1600.0f, true},
}};
std::atomic<Quality> chosen{Quality::Medium};  // read by texture painters on workers
}  // namespace

const GraphicsQuality& GraphicsQuality::of(Quality level) { return kLevels[static_cast<std::size_t>(level)]; }
const GraphicsQuality& GraphicsQuality::current() { return of(chosen.load()); }
void GraphicsQuality::setQuality(Quality level) { chosen.store(level); }

}  // namespace platform
