#pragma once
#include "platform/app/ReplaySession.h"

// What replays read of this game: the selected level and its file, whether
// it was completed and in what time, the outcome a replay must repeat, the
// bus's pose, and the ghost bus to race.
platform::ReplaySession::Game replayGame();
