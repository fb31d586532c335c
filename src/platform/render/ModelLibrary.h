#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ModelFile.h"

namespace platform {

// The model files of the run, each read once on the worker pool and kept.
// A headless run draws nothing and so opens none: it is given empty
// models. A file that cannot be read is reported once and stays empty, so
// what it would have drawn is simply missing.
class ModelLibrary {
 public:
  // Starts reading `paths` on the worker pool (those not read already).
  static void prefetch(const std::vector<std::string>& paths);
  // The model at `path`, waiting for it (and helping the pool) if it is
  // still being read.
  static std::shared_ptr<const ModelFile> get(const std::string& path);
  // How many files were opened since the last reset: none in a headless run.
  static int filesOpened();
  static void reset();

 private:
  static std::shared_future<std::shared_ptr<const ModelFile>> start(const std::string& path);
};

}  // namespace platform
