#pragma once
#include <map>
#include <string>
#include <vector>

// The rules random play checks after every input (shuttle-duty --monkey).
class GameInvariants {
 public:
  // Descriptions of the rules broken right now: coins below zero, a time
  // scale other than playing (1), paused or after an outcome (0.0001) and the
  // low-fuel stop (0).
  static std::vector<std::string> broken();
  // The screens random play watches (from the screens table), each with the
  // seconds it may stay without a tappable button, and the hints and
  // adverts, which close by themselves.
  static const std::map<std::string, double>& panels();
};
