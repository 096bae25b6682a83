// The other side of the test machine's sound card: what its speakers play and what its microphone hears.
#pragma once

#include "support/Signals.h"

#include <functional>

/// Listens to the speakers, at 16 kHz, from its construction on.
class Listener {
public:
    Listener();
    Listener(const Listener&) = delete;
    ~Listener();

    /// The left channel so far, without its silences: on a busy machine Wine tears gaps into any sound,
    /// though it loses nothing. Waits for sound that is still on its way.
    Samples Heard();
    /// The same, once `count` samples of sound have come (or the deadline has passed), and the card has then
    /// played a while longer, so that sound which should not come has had its chance to. Use it wherever the
    /// count is known: the device reports a block done a little before the card plays its last samples.
    Samples Heard(std::size_t count);
    /// The same with the gaps left in.
    Samples HeardWithGaps();

private:
    void WaitForMore(int milliseconds);
    Samples ReadHeard() const;

    TempFolder m_folder;
};

/// What the speakers play during `play`, gaps and all. It is repeated a few times while there are any, so
/// those that remain are the player's own and not the machine's.
Samples HeardAtBest(const std::function<void()>& play);

/// Plays 16 kHz sound into the microphone and returns when it is through.
void Speak(const Samples& left, const Samples& right);

/// Without the zeros at both ends.
Samples Trimmed(const Samples& samples);
/// Of interleaved stereo: 0 is the left, 1 the right.
Samples Channel(const Samples& stereo, int channel);

/// True in a process that has no sound card. In any other it runs the current test in such a process, fails
/// when that does, and answers false. So a test begins: if (!WithoutSoundCard()) return;
[[nodiscard]] bool WithoutSoundCard();
