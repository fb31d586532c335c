#include "gameplay/UiObjectController.h"

#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<UiObjectController>;

UiObjectController* UiObjectController::instance() { return Single::registered(); }
UiObjectController* UiObjectController::Instance() { return Single::findOrSearch(); }

void UiObjectController::onCreate() { Single::claimFirstOrDestroy(*this); }
