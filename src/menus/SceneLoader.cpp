/*
 * Runs the scene change as a routine: a wait, then a load with activation held back while the bar
 * fills frame by frame. At 0.9 the continue button appears, and the loop keeps turning until the
 * tap releases activation and the load can finish.
 */
#include "menus/SceneLoader.h"

#include "menus/MenuSounds.h"
#include "platform/core/Engine.h"

void SceneLoader::LoadScene(std::string name) {
  sceneName = std::move(name);
  startRoutine(loading());
}

platform::Routine SceneLoader::loading() {
  co_await platform::wait(1.0f);
  asyncOperation = platform::Engine::get().loadSceneAsync(sceneName);
  asyncOperation->allowSceneActivation = false;
  while (!asyncOperation->isDone()) {
    const float progress = asyncOperation->progress();
    // The running sum of readings, so the bar runs ahead of the load.
    if (fillImageBar) fillImageBar->setFillAmount(fillImageBar->fillAmount() + progress);
    if (progress >= 0.9f) {  // where a held-back load waits for activation
      if (fillImageBar) fillImageBar->setFillAmount(1.0f);
      refs::show(tapToContinueBtn);
    }
    co_await platform::nextFrame();
  }
}

void SceneLoader::TabToContinue() {
  menuSounds::click();
  // Still null during the opening one-second wait, when a tap does no more than click.
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

platform::SceneReferences SceneLoader::references() const {
  return platform::SceneReferences("SceneLoader")
      .add("fillImageBar", fillImageBar)
      .add("tapToContinueBtn", tapToContinueBtn);
}
