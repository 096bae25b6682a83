/*
 * Records the sound card's output with parec into a file that a Listener reads again and again,
 * and plays sound to it with paplay. Time is measured by how far that file has grown, not by the
 * clock, so a slow machine only makes a wait longer.
 */
#include "support/Loopback.h"

#include "support/Child.h"
#include "support/Shell.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

const std::string kCardFormat = " --raw --format=s16le --rate=16000 --channels=2 ";
// 16000 frames a second, of 2 channels with 2 bytes each, are 64000 bytes a second.
constexpr int kBytesPerMs = 64;

bool IsSound(short sample)
{
    return sample != 0;
}

Samples Sound(Samples samples)
{
    // Wine fills a gap with zero bytes, which in 8-bit sound are the lowest value.
    std::erase_if(samples, [](short sample) { return sample == 0 || sample == SHRT_MIN; });
    return samples;
}

} // namespace

Listener::Listener()
{
    // The file is created before parec starts in the background, so its size can be asked for at
    // once. The process id is kept for the destructor's kill.
    EXPECT_TRUE(Shell(m_folder, ": >heard; parec -d loop.monitor --latency-msec=20" + kCardFormat +
                                    ">>heard 2>/dev/null & echo $! >pid"));
    // Returns only when sound is being recorded, so that the start of what is played next is not
    // missed.
    WaitForMore(50);
}

Listener::~Listener()
{
    EXPECT_TRUE(Shell(m_folder, "kill $(cat pid)"));
}

Samples Listener::Heard()
{
    return Sound(HeardWithGaps());
}

Samples Listener::Heard(std::size_t count)
{
    EXPECT_TRUE(WaitUntil([&] { return Sound(ReadHeard()).size() >= count; }))
        << "heard " << Sound(ReadHeard()).size() << " samples of " << count;
    return Heard();
}

Samples Listener::HeardWithGaps()
{
    WaitForMore(300);
    return ReadHeard();
}

Samples Listener::ReadHeard() const
{
    return Trimmed(Channel(ToSamples(ReadBytes(m_folder / "heard")), 0));
}

void Listener::WaitForMore(int milliseconds)
{
    const std::filesystem::path path = m_folder / "heard";
    const auto wanted = file_size(path) + milliseconds * kBytesPerMs;
    EXPECT_TRUE(WaitUntil([&] { return file_size(path) >= wanted; }));
}

Samples HeardAtBest(const std::function<void()>& play)
{
    for (int attemptsLeft = 20;; --attemptsLeft) {
        Listener listener;
        play();
        const Samples heard = listener.HeardWithGaps();
        // The ends are already trimmed, so any zero left is a gap. The last attempt is returned as
        // it is, and a failed test is not repeated.
        if (attemptsLeft == 1 || std::ranges::all_of(heard, IsSound) || testing::Test::HasFailure())
            return heard;
    }
}

void Speak(const Samples& left, const Samples& right)
{
    const TempFolder folder;
    WriteBytes(folder / "sound", ToBytes(Interleave(left, right)));
    EXPECT_TRUE(Shell(folder, "paplay" + kCardFormat + "sound"));
}

Samples Trimmed(const Samples& samples)
{
    const auto first = std::ranges::find_if(samples, IsSound);
    // {0, 5, 0, 7, 0} becomes {5, 0, 7}. When all are zero, the search from the back ends at the
    // beginning, before `first`; max() then makes the range empty.
    return {first, std::max(first, std::find_if(samples.rbegin(), samples.rend(), IsSound).base())};
}

Samples Channel(const Samples& stereo, int channel)
{
    Samples samples;
    for (std::size_t i = channel; i < stereo.size(); i += 2)
        samples.push_back(stereo[i]);
    return samples;
}

bool WithoutSoundCard()
{
    const std::string role = "no-sound-card";
    if (ChildRole() == role)
        return true;

    const TempFolder folder;
    const bool passed =
        Shell(folder, "WINEDLLOVERRIDES=\"winepulse.drv,winealsa.drv,wineoss.drv=;$WINEDLLOVERRIDES\" " +
                          ChildCommand(role) + " >output 2>&1");
    const std::string output = ReadText(folder / "output");
    // The exit code alone is not enough, since a run that matches no test can succeed too.
    EXPECT_TRUE(passed && output.find("[  PASSED  ] 1 test") != output.npos) << output;
    return false;
}
