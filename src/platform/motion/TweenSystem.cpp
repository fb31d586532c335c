/*
 * Keeps a list of jobs and advances each by the frame time, writing the eased mix of start and end
 * value to the target. start reads the start value once, so later outside changes to that property
 * are overwritten. Finished jobs and those whose target is gone share one end: an empty target,
 * swept out after the loop.
 */
#include "platform/motion/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace platform {
namespace {
// Float frame times summed over a duration land a hair short of it.
constexpr double kEndSlack = 1e-6;
}  // namespace

void TweenSystem::start(SceneObject& target, Property property, glm::vec3 to, float duration, Ease ease,
                        bool pingPong) {
  jobs_.push_back(Job{Ref<SceneObject>(target), property, read(target, property), to, duration, ease, pingPong, 0.0});
}

void TweenSystem::cancelAll(const SceneObject& target) {
  std::erase_if(jobs_, [&](const Job& job) { return job.target.get() == &target; });
}

void TweenSystem::animate() {
  const double dt = Time::deltaTime();
  for (Job& job : jobs_) {
    SceneObject* target = job.target.get();
    if (!target) continue;
    job.elapsed += dt;
    if (!job.pingPong) {
      // The slack lets a job summed to 0.9999995 of a 1 s duration end in this frame instead of
      // one later.
      const bool done = job.elapsed + kEndSlack >= job.duration;
      const float t = done ? 1.0f : static_cast<float>(job.elapsed / job.duration);
      write(*target, job.property, done ? job.to : glm::mix(job.from, job.to, applyEase(job.ease, t)));
      // Only marked here, because erasing would upset the loop over jobs_.
      if (done) job.target = Ref<SceneObject>();
      continue;
    }
    // Keep the clock within one round trip so it never loses precision.
    job.elapsed = std::fmod(job.elapsed, 2.0 * job.duration);
    // Legs 0..1 go out and 1..2 come back: with a duration of 2, an elapsed time of 3 is leg 1.5,
    // so t is 0.5 on the way home.
    const double leg = job.elapsed / job.duration;
    const float t = static_cast<float>(leg < 1.0 ? leg : 2.0 - leg);
    write(*target, job.property, glm::mix(job.from, job.to, applyEase(job.ease, t)));
  }
  std::erase_if(jobs_, [](const Job& job) { return !job.target; });
}

glm::vec3 TweenSystem::read(SceneObject& target, Property property) {
  return property == Property::LocalPosition ? target.transform().localPosition() : target.transform().localScale();
}

void TweenSystem::write(SceneObject& target, Property property, glm::vec3 value) {
  if (property == Property::LocalPosition) {
    target.transform().setLocalPosition(value);
  } else {
    target.transform().setLocalScale(value);
  }
}

}  // namespace platform
