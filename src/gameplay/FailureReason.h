#pragma once

// Why a level failed, shown on a line of its own in the failed dialog.
// Whoever fails the level records the reason just before; a later failure
// overwrites an earlier one.
enum class FailureReason { None, Water, Obstacle, OutOfFuel };

// The line the dialog shows ("" for None).
const char* failureReasonText(FailureReason reason);
