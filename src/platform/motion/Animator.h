#pragma once
#include <map>
#include <string>

#include "platform/core/Behaviour.h"

namespace platform {

// Named bool and float parameters and a small state machine over them. The
// figure kind poses a soldier (idle, walk at a rate that follows "speed",
// sit, stand); the barrier kind lifts a checkpost arm while "checkpost" holds.
class Animator : public Behaviour {
 public:
  enum class Kind { Figure, Barrier };
  Kind kind = Kind::Figure;

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(const std::string& name) const;
  std::string state() const { return state_; }

  void update() override;

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::string state_ = "Idle";
  float phase_ = 0.0f;
};

}  // namespace platform
