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

/// Dice for what a round came to do after its seeds were first run, seeded from the round's seed: the round's
/// own dice then roll as they did before, and an old seed replays as it did. Each `set` of later rolls has
/// its own, so that a newer one leaves an older one's rolls as they were.
Dice LaterDice(unsigned set = 0);

/// Is held over each call that a host makes from its own loop, not from inside a handler, with what the
/// handlers do meanwhile. Should the call not return within a deadline, the round fails, with its seed,
/// however many steps the handlers take meanwhile. Held again inside, it changes nothing.
class OutermostCall {
public:
    OutermostCall();
    OutermostCall(const OutermostCall&) = delete;
    ~OutermostCall();
};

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
/// How many of the control's allocations have failed so far, on any thread: an event may be lost with one.
long FailedAllocations();
/// How many of the control's writes have failed so far for want of room on the disk, which each step is
/// given only a little of.
long FailedWrites();

/// Held while the host reads the control for its own accounts: meanwhile no allocation of the calling thread
/// is refused, nor counts towards the one that FailAllocation() made fail, so that the reading changes
/// nothing of what the round does.
class ReadingAside {
public:
    ReadingAside();
    ReadingAside(const ReadingAside&) = delete;
    ~ReadingAside();

private:
    const unsigned long m_outer; // a thread id
};

/// Shows every line of the control's log to `reader`, on the thread that logs it, until it is given null. A
/// line that tells of a block lost fails the round without it.
void ReadLog(void (*reader)(const char* line));
