/*
 * Keeps one shared future per path, so a model is read once however many callers ask for it.
 * prefetch() and get() both go through start(), which finds the entry or queues the read; only
 * get() waits for the result. The mutex guards the map, while the file count is atomic because
 * workers raise it without the lock.
 */
#include "platform/render/ModelLibrary.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using Shared = std::shared_future<std::shared_ptr<const ModelFile>>;

struct State {
  std::mutex mutex;
  std::map<std::string, Shared> files;
  std::atomic<int> opened{0};
};

State& state() {
  static State s;
  return s;
}
}  // namespace

// Called with the mutex held.
Shared ModelLibrary::start(const std::string& path) {
  State& s = state();
  if (const auto found = s.files.find(path); found != s.files.end()) return found->second;
  std::promise<std::shared_ptr<const ModelFile>> empty;
  Shared made;
  // The promise is fulfilled on the spot, so get() has nothing to wait for and `opened` stays at
  // zero.
  if (Application::headless()) {
    empty.set_value(std::make_shared<const ModelFile>());
    made = empty.get_future().share();
  } else {
    made = WorkerPool::instance()
               .submit([path] {
                 ++state().opened;
                 auto file = std::make_shared<const ModelFile>(ModelFile::load(path));
                 if (!file->error.empty()) Log::error(file->error);
                 return std::shared_ptr<const ModelFile>(file);
               })
               .share();
  }
  s.files.emplace(path, made);
  return made;
}

void ModelLibrary::prefetch(const std::vector<std::string>& paths) {
  std::unique_lock lock(state().mutex);
  for (const auto& path : paths) start(path);
}

std::shared_ptr<const ModelFile> ModelLibrary::get(const std::string& path) {
  Shared file;
  {
    // The lock ends before the wait; held through it, one slow read would block every other get()
    // and prefetch().
    std::unique_lock lock(state().mutex);
    file = start(path);
  }
  return WorkerPool::instance().wait(file);
}

int ModelLibrary::filesOpened() { return state().opened.load(); }

void ModelLibrary::reset() {
  std::unique_lock lock(state().mutex);
  state().files.clear();
  state().opened = 0;
}

}  // namespace platform
