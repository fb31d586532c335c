#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/prefs/PlayerOptions.h"

namespace platform {

// Waits for the key or the gamepad button a binding is to take: the next one
// pressed on that device. The focus layer stands still meanwhile, so Esc, B
// or an arrow can be bound too. A press on the other device or on the
// screen, or kPatience seconds without one, gives up; so does hiding it.
class BindingCapture : public Behaviour {
 public:
  static constexpr double kPatience = 5.0;
  using Caught = std::function<void(const std::string& name)>;

  void listen(PlayerOptions::Device device, Caught caught, std::function<void()> gaveUp);
  bool listening() const { return listening_; }

  void update() override;
  void onDisable() override;

 private:
  void finish();

  bool listening_ = false;
  PlayerOptions::Device device_ = PlayerOptions::Device::Keyboard;
  double since_ = 0.0;
  Caught caught_;
  std::function<void()> gaveUp_;
};

}  // namespace platform
