#pragma once
#include "platform/core/Behaviour.h"

// Starts the advertising service as soon as the first scene is made.
class InitializeAds : public platform::Behaviour {
 public:
  void onCreate() override;
};
