/*
 * Turns each request for a picture into a text key and looks it up in one map, so equal arguments
 * get the same Sprite object. On a miss an empty Sprite goes into the map and back to the caller,
 * while a worker job paints a picture and assigns it into that same object. Its size and pixels
 * are therefore not to be read until finishPainting() has waited for the job. One mutex covers the
 * map, the list of jobs and the counter.
 */
#include "platform/ui/SpriteCache.h"

#include <fmt/format.h>

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

namespace platform {
namespace {
using Picture = SpriteCache::Picture;
using F = SpriteFactory;

std::string part(int v) { return std::to_string(v); }
// The shortest text that reads back as the same float, so two different radii never share a key;
// std::to_string would round to six decimals.
std::string part(float v) { return fmt::format("{}", v); }
std::string part(glm::vec4 v) { return fmt::format("{},{},{},{}", v.x, v.y, v.z, v.w); }

template <class... A>
std::string key(const char* name, const A&... args) {
  // key("coin", 32) gives "coin|32"; the leading name keeps shapes with equal arguments apart.
  std::string k = name;
  ((k += "|" + part(args)), ...);
  return k;
}

std::mutex& guard() {
  static std::mutex m;
  return m;
}
std::vector<std::future<void>>& paintings() {
  static std::vector<std::future<void>> p;
  return p;
}
std::map<std::string, Picture>& pictures() {
  static std::map<std::string, Picture> p;
  return p;
}

int& paintedSoFar() {
  static int n = 0;
  return n;
}

Picture cached(const std::string& key, std::function<Picture()> paint) {
  std::lock_guard lock(guard());
  Picture& picture = pictures()[key];
  if (!picture) {
    ++paintedSoFar();
    auto sprite = std::make_shared<Sprite>();
    // The job shares ownership of the sprite and holds its own copy of the arguments, since it may
    // run after the caller has returned.
    paintings().push_back(WorkerPool::instance().submit([sprite, paint] { *sprite = *paint(); }));
    picture = sprite;
  }
  return picture;
}
}  // namespace

// Large enough, a rounded rectangle is a nine-slice picture, shared by every size.
bool slices(int w, int h, float r, float b) {
  // For a radius of 10 the sliced picture is 23 pixels square: a 23 by 40 panel shares it, one 22
  // high gets a picture of its own size.
  const int sliced = F::slicedSize(r);
  return w >= sliced && h >= sliced && b < r;
}

Picture SpriteCache::roundedRect(int w, int h, float r, glm::vec4 c) {
  if (slices(w, h, r, 0.0f)) return slicedRoundedRect(r, c, 0.0f, c);
  return cached(key("rect", w, h, r, c), [=] { return F::roundedRect(w, h, r, c); });
}
Picture SpriteCache::roundedRect(int w, int h, float r, glm::vec4 c, float b, glm::vec4 bc) {
  if (slices(w, h, r, b)) return slicedRoundedRect(r, c, b, bc);
  return cached(key("framed", w, h, r, c, b, bc), [=] { return F::roundedRect(w, h, r, c, b, bc); });
}
Picture SpriteCache::slicedRoundedRect(float r, glm::vec4 c, float b, glm::vec4 bc) {
  return cached(key("sliced", r, c, b, bc), [=] { return F::slicedRoundedRect(r, c, b, bc); });
}
Picture SpriteCache::circle(int d, glm::vec4 c) {
  return cached(key("circle", d, c), [=] { return F::circle(d, c); });
}
Picture SpriteCache::ring(int d, float t, glm::vec4 c) {
  return cached(key("ring", d, t, c), [=] { return F::ring(d, t, c); });
}
Picture SpriteCache::arrow(int s, glm::vec4 c) {
  return cached(key("arrow", s, c), [=] { return F::arrow(s, c); });
}
Picture SpriteCache::checkMark(int s, glm::vec4 c) {
  return cached(key("tick", s, c), [=] { return F::checkMark(s, c); });
}
Picture SpriteCache::fuelPump(int s, glm::vec4 c) {
  return cached(key("pump", s, c), [=] { return F::fuelPump(s, c); });
}
Picture SpriteCache::star(int s, glm::vec4 c) {
  return cached(key("star", s, c), [=] { return F::star(s, c); });
}
Picture SpriteCache::coin(int s) {
  return cached(key("coin", s), [=] { return F::coin(s); });
}
Picture SpriteCache::face(int s, glm::vec4 c, float m) {
  return cached(key("face", s, c, m), [=] { return F::face(s, c, m); });
}
Picture SpriteCache::portrait(int s, glm::vec4 g, glm::vec4 f, glm::vec4 k) {
  return cached(key("portrait", s, g, f, k), [=] { return F::portrait(s, g, f, k); });
}

int SpriteCache::painted() {
  std::lock_guard lock(guard());
  return paintedSoFar();
}

void SpriteCache::finishPainting() {
  // Waited for unlocked: the waiting thread may run other queued jobs.
  std::vector<std::future<void>> pending;
  {
    std::lock_guard lock(guard());
    // Taking the whole list leaves it empty, so a later call waits just for pictures submitted
    // since.
    pending.swap(paintings());
  }
  for (std::future<void>& painting : pending) WorkerPool::instance().wait(painting);
}

}  // namespace platform
