// Runs the seeded rounds of a hostile test, and says which seed crashed, hung or failed.
#pragma once

#include "control/Dice.h"

#include <functional>
#include <string>

/// Each round has a seed of its own, counted up from TESSARON_SEED, so that it can be run alone.
/// TESSARON_ROUNDS replaces `rounds`. The first round that fails is the last.
///
/// Meanwhile the control shows no modal box, its memory and its disk are small, and an exception that one of
/// its boundaries has to catch is a failure, unless it is for want of memory.
void RunRounds(long rounds, const std::function<void(Dice&)>& round);

/// Names the next step of a round for the report of a failure. It is given new time and new room on the disk.
void BeginStep(const std::string& what);

/// Makes one of the control's coming allocations on the calling thread fail, counted from 1. 0 for none.
/// With `bEveryThread` those of every thread count, for a call whose work a device's thread does meanwhile.
void FailAllocation(long number, bool bEveryThread = false);
/// The allocation that FailAllocation() made fail has come.
bool AllocationFailed();

enum class Refusal { None, All, Small };
/// Refuses the control's allocations on every thread, all of them or those under 100 bytes, until None.
void RefuseAllocations(Refusal refusal);
