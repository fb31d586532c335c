/*
 * Runs the game one frame at a time over two scenes, a persistent one and an active one that scene
 * switches replace. Behaviours sit in per-hook lists sorted by creation number; enabling and
 * disabling edits those lists, and a behaviour must go through a first-frame pass before its other
 * frame hooks run. Destroys and scene switches asked for by a hook are noted down and carried out
 * at the end of frame(), so objects don't vanish under running code. Services are called between
 * the hook walks.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorkerPool.h"

namespace platform {

namespace {
std::unique_ptr<Engine>& current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}
// A long stall (a debugger, a slow load) must not make physics run for seconds.
constexpr float kMaxFrameTime = 0.25f;
constexpr int kMaxFixedStepsPerFrame = 16;
}  // namespace

Engine::Engine() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("")) {
  persistent_->live_ = true;
  active_->live_ = true;
}

Engine::~Engine() { shutdown(); }

// The order matters. Worker jobs are finished first because they write into the loads about to be
// dropped. Scenes unload while the scheduler and services still exist, as destroy hooks may use
// them. The destructor calls this again after reset(), hence the null checks.
void Engine::shutdown() {
  for (auto& load : asyncLoads_) load->finishJob();
  asyncLoads_.clear();
  if (active_) active_->unload();
  if (persistent_) persistent_->unload();
  scheduler_.clear();
  active_.reset();
  persistent_.reset();
  systems_.clear();
  services_.clear();
}

Engine& Engine::get() {
  if (!current()) current().reset(new Engine());
  return *current();
}

void Engine::reset() {
  // Shut down while still installed: destroy hooks may reach for the engine.
  if (current()) current()->shutdown();
  current().reset();
  Time::reset();
}

void Engine::addService(std::type_index type, std::unique_ptr<EngineSystem> service) {
  services_[type] = service.get();
  // upper_bound puts a newcomer after those of equal order, so ties run in the order they were
  // added: with orders 0, 5, 5, another 5 goes last and a 3 goes second.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), service->order(),
                             [](int order, const auto& s) { return order < s->order(); });
  systems_.insert(at, std::move(service));
}

void Engine::registerScene(const std::string& name, SceneDefinition definition) {
  definitions_[name] = std::move(definition);
}

bool Engine::hasScene(const std::string& name) const { return definitions_.count(name) > 0; }

void Engine::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    Log::line("Unknown scene: " + name);
    return;
  }
  pendingScene_ = name;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  if (!hasScene(name)) {
    Log::line("Unknown scene: " + name);
    return load;
  }
  const SceneDefinition& definition = definitions_.at(name);
  SceneLoad* raw = load.get();
  auto prepare = definition.prepare;
  // The job holds a bare pointer. asyncLoads_ keeps the load alive, and entries leave it only
  // after finishJob().
  load->job_ = WorkerPool::instance().submit([raw, prepare] {
    if (prepare) {
      // 0.9 itself means "prepared", so what prepare reports stays below it.
      static const float justBelow = std::nextafter(0.9f, 0.0f);
      // A report of 0.5 shows as 0.45, while 1.0 would reach 0.9 and is held just under it.
      raw->data_ = prepare([raw](float fraction) { raw->progress_ = std::min(fraction * 0.9f, justBelow); });
    }
    raw->progress_ = 0.9f;
    // Raised last, since applySceneSwitch() takes data_ once it sees this set.
    raw->prepared_ = true;
  });
  asyncLoads_.push_back(load);
  return load;
}

Scene& Engine::activeScene() { return *active_; }
Scene& Engine::persistentScene() { return *persistent_; }

void Engine::onSceneLoaded(std::function<void(const std::string&)> listener) {
  sceneListeners_.push_back(std::move(listener));
}

void Engine::onSceneSwitching(std::function<void(const std::string&)> listener) {
  switchListeners_.push_back(std::move(listener));
}

void Engine::forEachActiveObject(const std::function<bool(SceneObject&)>& visit) {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    if (!scene) continue;  // shutting down
    for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
      SceneObject& o = *scene->objects_[i];
      if (!o.activeInHierarchy_ || o.destroyPending_) continue;
      if (!visit(o)) return;
    }
  }
}

bool Engine::bySequence(const Behaviour* a, const Behaviour* b) { return a->sequence_ < b->sequence_; }

void Engine::registerBehaviour(Behaviour& behaviour) {
  behaviour.sequence_ = nextSequence_++;
  ++behaviourCount_;
}

void Engine::forgetBehaviour(Behaviour& behaviour) {
  behaviourDisabled(behaviour);
  // behaviourDisabled() leaves unstarted_ alone, so the bare pointer has to be taken out here
  // before the behaviour goes.
  std::erase(unstarted_, &behaviour);
  --behaviourCount_;
}

namespace {
void insertInOrder(std::vector<Behaviour*>& list, Behaviour& behaviour,
                   bool (*before)(const Behaviour*, const Behaviour*)) {
  auto at = std::lower_bound(list.begin(), list.end(), &behaviour, before);
  if (at == list.end() || *at != &behaviour) list.insert(at, &behaviour);
}
void eraseInOrder(std::vector<Behaviour*>& list, Behaviour& behaviour,
                  bool (*before)(const Behaviour*, const Behaviour*)) {
  auto at = std::lower_bound(list.begin(), list.end(), &behaviour, before);
  if (at != list.end() && *at == &behaviour) list.erase(at);
}
}  // namespace

void Engine::behaviourEnabled(Behaviour& behaviour) {
  const unsigned hooks = behaviour.frameHooks_;
  if (hooks == 0) return;
  if (hooks & Behaviour::kFixedUpdate) insertInOrder(fixedUpdates_, behaviour, bySequence);
  if (hooks & Behaviour::kUpdate) insertInOrder(updates_, behaviour, bySequence);
  if (hooks & Behaviour::kLateUpdate) insertInOrder(lateUpdates_, behaviour, bySequence);
  // Queued even when onFirstFrame is not declared, because runHook() passes over a behaviour until
  // started_ is set. Switching off and on before the pass queues it twice; the started_ check in
  // runFirstFrames() lets it run once.
  if (!behaviour.started_) unstarted_.push_back(&behaviour);
}

void Engine::behaviourDisabled(Behaviour& behaviour) {
  for (auto* list : {&fixedUpdates_, &updates_, &lateUpdates_}) eraseInOrder(*list, behaviour, bySequence);
}

void Engine::queueDestroy(SceneObject& object) { destroyQueue_.push_back(&object); }

void Engine::runFirstFrames() {
  if (unstarted_.empty()) return;
  std::vector<Behaviour*> batch;
  batch.swap(unstarted_);
  std::sort(batch.begin(), batch.end(), bySequence);
  for (Behaviour* b : batch) {
    // One switched off again waits until it is enabled once more.
    if (!b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      b->onFirstFrame();
    }
  }
}

template <class Hook>
void Engine::runHook(const std::vector<Behaviour*>& list, Hook hook) {
  // Hooks may enable or disable behaviours, which edits the list itself. With the copy, one
  // enabled midway waits for the next walk, and one disabled midway fails the check below.
  const std::vector<Behaviour*> snapshot = list;
  for (Behaviour* b : snapshot) {
    if (b->life_ && b->started_ && b->isActiveAndEnabled()) hook(*b);
  }
}

// By index: a hook may make a service (a tween from a trigger), which adds
// a system to the list being walked.
template <class Call>
void Engine::eachSystem(Call call) {
  for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

void Engine::frame(float unscaledDt, bool drawn) {
  Time::beginFrame(std::min(unscaledDt, kMaxFrameTime));
  eachSystem([](EngineSystem& s) { s.beginFrame(); });
  runFirstFrames();

  fixedAccumulator_ += Time::deltaTime();
  int steps = 0;
  // The small margin lets a step run when rounding leaves the sum a hair short. Were the step 0.02
  // s, 0.05 s accrued would run two steps and leave 0.01 s for the next frame.
  while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ++steps;
    Time::setInFixedStep(true);
    runHook(fixedUpdates_, [](Behaviour& b) { b.fixedUpdate(); });
    eachSystem([](EngineSystem& s) { s.fixedStep(); });
    Time::setInFixedStep(false);
  }
  // At the cap the leftover time is dropped, so a backlog can't carry over into later frames.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

  runFirstFrames();
  runHook(updates_, [](Behaviour& b) { b.update(); });
  scheduler_.tick();
  runHook(lateUpdates_, [](Behaviour& b) { b.lateUpdate(); });
  eachSystem([](EngineSystem& s) { s.animate(); });
  if (drawn) eachSystem([](EngineSystem& s) { s.render(); });

  flushDestroys();
  applySceneSwitch();
  Time::endFrame();
}

void Engine::flushDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(destroyQueue_);
    for (SceneObject* o : batch) o->runDestroyHooks();
    // Erased only after the whole batch has run its hooks, so these can still reach one another's
    // objects.
    for (SceneObject* o : batch) o->scene().erase(*o);
  }
}

void Engine::applySceneSwitch() {
  for (std::size_t i = 0; i < asyncLoads_.size();) {
    auto& load = asyncLoads_[i];
    if (loadsFinishInFrame_) load->finishJob();
    if (load->prepared_ && load->allowSceneActivation) {
      load->finishJob();
      auto keep = load;
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
      // The background load wins over a waiting loadScene(). Cleared before the switch, so a
      // request made while the new scene is built is kept for the next call.
      pendingScene_.clear();
      switchScene(keep->name_, keep->data_);
      keep->done_ = true;
      return;
    }
    ++i;
  }
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    switchScene(name, nullptr);
  }
}

void Engine::switchScene(const std::string& name, std::shared_ptr<void> data) {
  for (auto& listener : switchListeners_) listener(name);
  // The queue holds bare pointers to objects of the old scene, so it is emptied before unload()
  // takes them.
  flushDestroys();
  active_->unload();
  for (auto& s : systems_) s->sceneUnloaded(*active_);
  active_ = std::make_unique<Scene>(name);
  const SceneDefinition& definition = definitions_.at(name);
  if (!data && definition.prepare) data = definition.prepare([](float) {});
  definition.build(*active_, data);
  active_->activate();
  for (auto& listener : sceneListeners_) listener(name);
}

}  // namespace platform
