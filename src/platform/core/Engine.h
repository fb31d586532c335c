#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/Scheduler.h"

namespace platform {

class Behaviour;
class Scene;
class SceneObject;

// The one engine: loaded scenes, the behaviours they hold, the scheduler and
// the services, and the frame that drives them.
//
// Frame order: input (systems' beginFrame) -> first-frame hooks -> fixed steps
// for the scaled time accrued (fixedUpdate hooks, then systems' fixedStep:
// physics and its trigger/collision hooks) -> update -> routines and delayed
// calls -> lateUpdate -> animate (tweens, animators) -> render -> deferred
// destroys -> scene switch.
class Engine {
 public:
  static Engine& get();
  // Drops every scene, behaviour, task and service (tests, and shutdown).
  static void reset();

  // Undrawn (`drawn` false), systems skip their render: a replay catching
  // up with a run runs its frames unseen.
  void frame(float unscaledDt, bool drawn = true);

  // Scenes.
  void registerScene(const std::string& name, SceneDefinition definition);
  bool hasScene(const std::string& name) const;
  // Switches at the end of the current frame, after the calling handler returns.
  void loadScene(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
  // A background load is under way (or waits to be let in).
  bool loadingInBackground() const { return !asyncLoads_.empty(); }
  // Headless runs step simulated time as fast as they can, so a load on a
  // real-time worker would finish at a different frame each run. With this
  // on, the frame that started a background load waits for its worker at
  // its end: the same frames, every run.
  void setLoadsFinishInFrame(bool on) { loadsFinishInFrame_ = on; }
  bool loadsFinishInFrame() const { return loadsFinishInFrame_; }

  Scene& activeScene();
  Scene& persistentScene();
  // Called with the scene's name each time a scene has been switched in.
  void onSceneLoaded(std::function<void(const std::string&)> listener);
  // Called with the next scene's name as a switch begins, before the old
  // scene goes and the new one is built.
  void onSceneSwitching(std::function<void(const std::string&)> listener);
  // The scaled time accrued towards the next fixed step: a replay starts
  // its scene on the recording's phase.
  double fixedPhase() const { return fixedAccumulator_; }
  void setFixedPhase(double seconds) { fixedAccumulator_ = seconds; }
  // Runs pending scene switches at once; for tests and start-up.
  void applySceneSwitch();

  // Visits active objects of the persistent and the active scene, in
  // creation order, until the visitor returns false.
  void forEachActiveObject(const std::function<bool(SceneObject&)>& visit);

  Scheduler& scheduler() { return scheduler_; }

  // A service, made on first use and driven by the frame from then on.
  template <class T>
  T& service() {
    if (T* existing = findService<T>()) return *existing;
    auto made = std::make_unique<T>();
    T& ref = *made;
    addService(typeid(T), std::move(made));
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void addService(std::type_index type, std::unique_ptr<EngineSystem> service);

  std::size_t behaviourCount() const { return behaviourCount_; }
  ~Engine();

 private:
  friend class SceneObject;
  friend class Scene;
  Engine();
  void shutdown();

  void registerBehaviour(Behaviour& behaviour);
  void forgetBehaviour(Behaviour& behaviour);
  void behaviourEnabled(Behaviour& behaviour);
  void behaviourDisabled(Behaviour& behaviour);
  static bool bySequence(const Behaviour* a, const Behaviour* b);
  void queueDestroy(SceneObject& object);
  void runFirstFrames();
  template <class Hook>
  void runHook(const std::vector<Behaviour*>& list, Hook hook);
  template <class Call>
  void eachSystem(Call call);
  void flushDestroys();
  void switchScene(const std::string& name, std::shared_ptr<void> data);

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::map<std::string, SceneDefinition> definitions_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::vector<std::function<void(const std::string&)>> sceneListeners_;
  std::vector<std::function<void(const std::string&)>> switchListeners_;
  // Only enabled behaviours on active objects get frame hooks, and only
  // those that declare the hook: most of a level's objects wait switched
  // off or hold only data, and walking them every frame cost more than all
  // the game's logic.
  std::vector<Behaviour*> fixedUpdates_;  // each in creation order
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> lateUpdates_;
  std::vector<Behaviour*> unstarted_;  // enabled since the last first-frame pass, not yet started
  std::uint64_t nextSequence_ = 0;
  std::size_t behaviourCount_ = 0;
  std::vector<SceneObject*> destroyQueue_;
  Scheduler scheduler_;
  std::map<std::type_index, EngineSystem*> services_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // by order
  double fixedAccumulator_ = 0.0;
  bool loadsFinishInFrame_ = false;
};

}  // namespace platform
