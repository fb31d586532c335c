#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/motion/Animator.h"

namespace platform {
class PathMover;
}

// A soldier who walks into the bus, sits and is ticked off in the passenger
// list, and walks out again at the end; the dummy driver uses it to reach
// the driver's seat. Disabled while the figure waits: enabling it releases
// the figure.
class PassengerController : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  int levelNo = 0;
  bool walk = false;
  bool sitdown = false;
  platform::SceneObject* Bus = nullptr;
  platform::Animator* animator = nullptr;
  bool ActiveNow = false;
  platform::Animator* anim = nullptr;
  platform::SceneObject* check = nullptr;
  platform::SceneObject* check1 = nullptr;
  platform::SceneObject* check2 = nullptr;
  bool exitedPerson = false;
  int lastindex = 0;
  bool sitAlready = false;
  platform::Transform* civilianParent = nullptr;
  platform::SceneObject* thisInstance = nullptr;

  void MoveNow(bool temp);
  void SitNow();
  void SitNowDriver();
  void walkNow();
  void StopAndTurnArround();

  platform::Routine FirstCheck();
  platform::Routine secondCheck();
  platform::Routine thirdCheck();
  platform::Routine ActivatingControls();

  void onEnable() override;
  void onFirstFrame() override;

 private:
  platform::PathMover* mover() const;
  void setPose(const char* parameter, bool value);
  void takeSeat();
  void showRows(int first, int last);
  void endOfStop(int nextBay, int servedArrow);
};
