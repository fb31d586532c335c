/*
 * Keeps a load from being destroyed while its prepare job still runs.
 */
#include "platform/core/SceneLoad.h"

#include "platform/core/WorkerPool.h"

namespace platform {

SceneLoad::~SceneLoad() { finishJob(); }

void SceneLoad::finishJob() {
  if (job_.valid()) WorkerPool::instance().wait(job_);
}

}  // namespace platform
