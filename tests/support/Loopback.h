// The other side of the test machine's sound card: what its speakers play and what its microphone hears.
#pragma once

#include "support/Signals.h"

/// Listens to the speakers, at 16 kHz, from its construction on.
class Listener {
public:
    Listener();
    Listener(const Listener&) = delete;
    ~Listener();

    /// The left channel so far, from its first sample that is not 0 to its last. Waits for sound that is
    /// still on its way.
    Samples Heard();

private:
    void WaitForMore(int milliseconds);

    TempFolder m_folder;
};

/// Plays 16 kHz sound into the microphone and returns when it is through.
void Speak(const Samples& left, const Samples& right);

/// Without the zeros at both ends.
Samples Trimmed(const Samples& samples);
/// The runs of samples that are not 0. Noise() that was heard without a gap is one.
std::vector<Samples> Bursts(const Samples& samples);
/// Of interleaved stereo: 0 is the left, 1 the right.
Samples Channel(const Samples& stereo, int channel);

/// True in a process that has no sound card. In any other it runs the current test in such a process, fails
/// when that does, and answers false. So a test begins: if (!WithoutSoundCard()) return;
[[nodiscard]] bool WithoutSoundCard();
