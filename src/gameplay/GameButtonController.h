#pragma once
#include <string>

#include "platform/core/Behaviour.h"

// The buttons of the gameplay HUD and its dialogs, and the objective text
// typed in at the level's start.
class GameButtonController : public platform::Behaviour {
 public:
  int musicNo = 0;  // the radio track of the next press, 0..4

  void PauseBtnPressed();
  void ResumeBtnPressed();
  void RestartBtnPressed();
  void HomeBtnPressed();
  void NextBtnPressed();
  void OKBtnOPPressed();
  void OkBtnNotEnoughCashP();
  void OkBtnFuelUpgardeP();
  void Later();
  void RateNow();
  void HornBtn(bool click);
  void RadioButton();
  void OkBtnonPassangerList();

  platform::Routine txtCharByChar(std::string objtxt);

  void onFirstFrame() override;

 private:
  static void chooseNextLevel();
  void closeRefillDialog(bool notEnoughCash);
};
