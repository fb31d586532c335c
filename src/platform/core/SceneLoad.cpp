#include "platform/core/SceneLoad.h"

namespace platform {

SceneLoad::~SceneLoad() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace platform
