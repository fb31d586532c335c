#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/motion/PathMover.h"

// The behaviour on the player's bus: the bus references other behaviours
// reach for, and the bus's reactions to checkpoints, coin boxes, checkposts,
// water and parking bays.
class PlayerHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::SceneObject* vehicelAudioOff = nullptr;  // "All Audio Sources", found on the first frame
  float parkingAmount = 0.0f;                        // hold progress; 32-bit on purpose: the 201st step holds
  bool levelComplete = false;
  bool parkOneTime = false;
  std::vector<platform::Path> pathForPassenger;
  platform::Path driverPath;
  platform::SceneObject* cutSceneCamEntering = nullptr;
  platform::SceneObject* dummyDriverPos = nullptr;
  platform::SceneObject* dummyDriverSit = nullptr;
  bool parkingState = false;
  int parkingNumber = 0;
  int levelNo = 0;

  static PlayerHandler* instance();
  static PlayerHandler* Instance();

  // The dummy driver takes its seat pose and rides with the bus from now on.
  void SettingPos();
  platform::Routine ActivatingAndDeactivating(platform::Ref<platform::SceneObject> other);
  platform::Routine ControlAndDoorOpenClose();
  platform::Routine WaitForParticlesEffect();

  void onCreate() override;
  void onFirstFrame() override;
  void update() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  void bayHeld(platform::SceneObject& bay);
  void releasePassengers();
};
