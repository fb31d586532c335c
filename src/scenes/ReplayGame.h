#pragma once
#include "platform/app/ReplaySession.h"

// What replays read of this game: the selected level and its file, whether
// it was completed and in what time, and the outcome a replay must repeat.
platform::ReplaySession::Game replayGame();
