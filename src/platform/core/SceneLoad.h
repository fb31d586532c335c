#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace platform {

class Scene;

// How a scene is made: `prepare` loads and computes its data on the worker
// pool (optional); `build` creates its objects on the main thread.
struct SceneDefinition {
  using Progress = std::function<void(float)>;
  std::function<std::shared_ptr<void>(const Progress&)> prepare;
  std::function<void(Scene&, std::shared_ptr<void>)> build;
};

// A background load. Progress runs to 0.9 while the data is prepared and
// stays there while activation is held back; done only once switched in.
class SceneLoad {
 public:
  ~SceneLoad();
  float progress() const { return done_ ? 1.0f : progress_.load(); }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return name_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string name_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> prepared_{false};
  bool done_ = false;
  std::shared_ptr<void> data_;
  std::future<void> job_;  // the prepare job on the worker pool; waited for before the load goes
  void finishJob();
};

}  // namespace platform
