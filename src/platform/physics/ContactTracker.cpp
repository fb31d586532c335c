/*
 * Compares the pairs touching in this step with those of the last one and turns the difference
 * into hook calls. touch gathers pairs during the step, then dispatch sorts and merges them, walks
 * both sorted lists side by side and raises the events. forget takes a leaving collider out of the
 * remembered pairs, either queuing its trigger exits for the next dispatch or raising them at
 * once. Pairs hold Ref handles beside the raw pointers, so a collider destroyed by a hook is
 * noticed before it is used.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {
bool usable(const Collider* collider) { return collider && collider->isActiveAndEnabled(); }
}  // namespace

void ContactTracker::touch(const Touch& t) {
  Touch ordered = t;
  // The lower id goes first, so A-B and B-A become the same pair. Swapping the sides also turns
  // the relative velocity round.
  if (ordered.idB < ordered.idA) {
    std::swap(ordered.a, ordered.b);
    std::swap(ordered.idA, ordered.idB);
    ordered.relativeVelocity = -ordered.relativeVelocity;
  }
  current_.push_back(ordered);
}

bool ContactTracker::before(const Touch& x, const Touch& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

void ContactTracker::dispatch() {
  // Sorting brings duplicates together for unique, and being stable it keeps the first one
  // reported, with its point and velocity.
  std::stable_sort(current_.begin(), current_.end(), before);
  current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());

  // Work out every event first and settle the pair set, so hooks that
  // deactivate or destroy things only ever touch the next step's state.
  std::vector<std::pair<Event, Pair>> events;
  for (Pair& gone : pendingExits_) events.emplace_back(Event::Exit, std::move(gone));
  pendingExits_.clear();

  std::vector<Pair> now;
  now.reserve(current_.size());
  std::size_t old = 0;
  for (const Touch& t : current_) {
    // Old pairs that sort before the current touch have ended. With last 1-2, 1-5 and now 1-3,
    // 1-5, pair 1-2 exits, 1-3 enters and 1-5 goes on. Solid pairs end without an event.
    while (old < last_.size() && before(last_[old].touch, t)) {
      if (last_[old].touch.trigger) events.emplace_back(Event::Exit, last_[old]);
      ++old;
    }
    const bool existed = old < last_.size() && same(last_[old].touch, t);
    if (existed) ++old;
    Pair pair{t, Ref<Collider>(t.a), Ref<Collider>(t.b)};
    if (t.trigger) {
      events.emplace_back(existed ? Event::Stay : Event::Enter, pair);
    } else if (!existed) {
      events.emplace_back(Event::CollisionEnter, pair);
    }
    now.push_back(std::move(pair));
  }
  // Old pairs sorting after the last current touch have ended as well.
  for (; old < last_.size(); ++old) {
    if (last_[old].touch.trigger) events.emplace_back(Event::Exit, last_[old]);
  }
  // The new pairs come from the sorted touches, so last_ stays sorted as the walk above needs.
  last_ = std::move(now);
  current_.clear();

  // Exits first (what was left), then enters and stays in pair order: the
  // order Behaviour.h gives with the hooks.
  std::stable_partition(events.begin(), events.end(), [](const auto& e) { return e.first == Event::Exit; });
  for (const auto& [event, pair] : events) raise(event, pair);
}

void ContactTracker::raise(Event event, const Pair& pair) {
  Collider* a = pair.a.get();
  Collider* b = pair.b.get();
  if (!a || !b) return;                                            // one side is gone for good
  if (event != Event::Exit && (!usable(a) || !usable(b))) return;  // switched off by an earlier hook
  deliver(event, *a, *b, pair.touch, true);
  // Each side hears of the other, A first. The first call may destroy something, which deliver
  // checks for itself.
  deliver(event, *b, *a, pair.touch, false);
}

std::vector<Ref<Behaviour>> ContactTracker::receivers(Collider& side) {
  std::vector<Ref<Behaviour>> found;
  SceneObject& own = side.object();
  for (const auto& b : own.behaviours()) found.emplace_back(b.get());
  // Hooks also go to the behaviours on the rigid body's object, unless that is the collider's own
  // object, which would hear them twice.
  if (RigidBody* body = side.attachedRigidBody(); body && &body->object() != &own) {
    for (const auto& b : body->object().behaviours()) found.emplace_back(b.get());
  }
  return found;
}

void ContactTracker::deliver(Event event, Collider& self, Collider& other, const Touch& touch, bool selfIsA) {
  Collision collision;
  if (event == Event::CollisionEnter) {
    collision.collider = &other;
    RigidBody* body = other.attachedRigidBody();
    collision.object = body ? &body->object() : &other.object();
    collision.point = touch.point;
    collision.relativeVelocity = selfIsA ? touch.relativeVelocity : -touch.relativeVelocity;
  }
  const Ref<Collider> otherRef(other);
  // receivers returns a list of handles, so hooks may add or remove behaviours without upsetting
  // this loop. A receiver destroyed or disabled by an earlier hook is passed over.
  for (const Ref<Behaviour>& ref : receivers(self)) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled() || b->object().destroyPending()) continue;
    if (!otherRef) return;
    switch (event) {
      case Event::Enter: b->onTriggerEnter(other); break;
      case Event::Stay: b->onTriggerStay(other); break;
      case Event::Exit: b->onTriggerExit(other); break;
      case Event::CollisionEnter: b->onCollisionEnter(collision); break;
    }
  }
}

void ContactTracker::forget(const Collider& collider, bool goingNow) {
  std::vector<Pair> exits;
  auto involved = [&](const Pair& p) { return p.touch.a == &collider || p.touch.b == &collider; };
  for (const Pair& p : last_) {
    if (involved(p) && p.touch.trigger) exits.push_back(p);
  }
  // The pairs go before any hook is raised below, so a second forget from inside a hook finds
  // nothing left to exit.
  last_.erase(std::remove_if(last_.begin(), last_.end(), involved), last_.end());
  if (!goingNow) {
    for (Pair& p : exits) pendingExits_.push_back(std::move(p));
    return;
  }
  for (const Pair& p : exits) raise(Event::Exit, p);
}

void ContactTracker::clear() {
  current_.clear();
  last_.clear();
  pendingExits_.clear();
}

}  // namespace platform
