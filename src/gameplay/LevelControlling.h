#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/LevelRecords.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace platform {
class VehicleController;
}

// Conducts one play of one level: builds the selected level, adds up the play
// time, watches the fuel gauge, and owns the three ways a level ends.
class LevelControlling : public platform::Behaviour {
 public:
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

  static LevelControlling* instance();
  static LevelControlling* Instance();

  // The outcomes. None guards against a second call: each repeats all its
  // steps, coins included.
  void LevelCompleted();
  void LevelFailed();
  void TimeUpPanel();
  platform::Routine AudioListenerVolumeZero(platform::AudioSource* levelSituationSound);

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
};
