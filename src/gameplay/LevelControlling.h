#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/FailureReason.h"
#include "gameplay/LevelRecords.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/render/Material.h"

namespace platform {
class Text;
class VehicleController;
}  // namespace platform

// Conducts one play of one level: builds the selected level, adds up the play
// time, watches the fuel gauge, and owns the three ways a level ends.
class LevelControlling : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::SceneObject* cityMode = nullptr;
  std::shared_ptr<platform::Material> citySkyBoxMat;
  std::vector<platform::SceneObject*> levelsContainerCity;
  std::shared_ptr<platform::Material> offRoadSkyBoxMat;
  std::vector<platform::SceneObject*> levelsContainerOffroad;
  platform::Transform* parkingPointObject = nullptr;
  std::vector<platform::SceneObject*> playerContainer;
  platform::SceneObject* driver = nullptr;
  platform::SceneObject* dummyDriver = nullptr;
  platform::SceneObject* drivingCam = nullptr;
  bool oneTimeFuel = false;
  bool oneTimeFail = false;
  bool oneTimeWarnImg = false;
  int passengerNo = 0;
  float total_time_play = 0.0f;
  platform::SceneObject* mapCamOffroad = nullptr;
  // The failed dialog's reason line, and the reason LevelFailed() shows there.
  platform::Text* failureReasonTxt = nullptr;
  FailureReason failureReason = FailureReason::None;

  static LevelControlling* instance();
  static LevelControlling* Instance();

  // The outcomes. A completed level takes no other outcome; otherwise each
  // call repeats all its steps, coins included (a second failure-zone contact
  // pays again).
  void LevelCompleted();
  void LevelFailed();
  // Records why the level is about to fail; call it right before LevelFailed().
  void recordFailure(FailureReason reason) { failureReason = reason; }
  void TimeUpPanel();
  platform::Routine AudioListenerVolumeZero(platform::AudioSource* levelSituationSound);

  // Whether an outcome has ended the play: the level clock stops then.
  bool levelEnded() const { return ended_; }
  bool levelCompleted() const { return completed_; }
  // The play time when the level was completed (the clock runs on behind
  // the rating prompt).
  float completedIn() const { return completedIn_; }
  // Whether this play runs with the more-time assist: read once, at the
  // level's start, so the clock and the records agree.
  bool assistMoreTime() const { return moreTime_; }

  // The bus index a stored selection means among `busCount` buses: bus 0
  // when the stored index is none of them (an edited or damaged store).
  static int busIndex(int stored, int busCount);

  // The bus at the selected vehicle index, and its vehicle controller.
  platform::SceneObject* selectedBus() const;
  platform::VehicleController* selectedVehicle() const;
  // Whole minutes and seconds of a play time: 125.7 s reads "2:5".
  static std::string playTimeText(float seconds);

  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;
  void update() override;

 private:
  void setFuelGauge(float litres);
  // The level's best time and stars, on the level-complete dialog.
  void showRecord(const LevelRecords::Record& record);

  int bus_ = 0;  // the selected bus, checked once at the level start
  bool completed_ = false;
  float completedIn_ = 0.0f;
  bool ended_ = false;
  bool moreTime_ = false;
};
