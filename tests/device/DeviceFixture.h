// Stands in for the control: gives the devices a block length and notes what they report.
#pragma once

#include "audio/WavHeader.h"
#include "device/RealTimeWaveOut.h"
#include "device/WaveIn.h"
#include "device/WaveOut.h"
#include "support/ImportPatch.h"
#include "support/Loopback.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>

inline constexpr WAVEFORMATEX kMono16 = PcmFormat(16000, 16);

/// The lists are for reading once the device has stopped or ended; the counts at any time.
struct Owner : IDeviceHost {
    using Range = std::pair<long, long>; // first sample, count

    long GetBufferLenInBytes() const override { return blockBytes; }
    void SetPlayedLevel(float played) override { level = played; }

    void Attach(CWavePlayer& player)
    {
        player.SetCurrCtrl(this);
        player.m_pUser = this;
        player.m_pBufferPlayEnd = [](long first, long count, void* self) {
            static_cast<Owner*>(self)->played.emplace_back(first, count);
            static_cast<Owner*>(self)->NoteBlock(nullptr, 0);
        };
        player.m_pEndOfPlaying = [](void* self) {
            ++static_cast<Owner*>(self)->ends;
            static_cast<Owner*>(self)->onEnd();
        };
    }

    void Attach(CRealTimeWaveOut& player)
    {
        Attach(static_cast<CWavePlayer&>(player));
        player.m_pRealTimeBufferPlayEnd = [](char* data, unsigned long size, long, unsigned long,
                                             void* self) {
            static_cast<Owner*>(self)->NoteBlock(data, size);
        };
    }

    void Attach(CWaveIn& recorder)
    {
        recorder.SetCurrCtrl(this);
        recorder.m_pUser = this;
        recorder.WavInCallBack = [](char* data, unsigned long size, void* self) {
            static_cast<Owner*>(self)->NoteBlock(data, size);
        };
    }

    void NoteBlock(const char* data, unsigned long size)
    {
        ++blocks;
        onBlock();
        bytes.insert(bytes.end(), data, data + size);
    }

    [[nodiscard]] bool WaitForEnds(int count) const
    {
        return WaitUntil([&] { return ends >= count; });
    }
    [[nodiscard]] bool WaitForBlocks(int count) const
    {
        return WaitUntil([&] { return blocks >= count; });
    }

    long blockBytes = 1600;
    std::function<void()> onBlock = [] {};
    std::function<void()> onEnd = [] {};

    std::atomic<float> level = 0;
    std::atomic<int> blocks = 0;
    std::atomic<int> ends = 0;
    std::vector<Range> played;
    Bytes bytes;
};

/// Compares without printing thousands of samples.
inline testing::AssertionResult SameSound(const Samples& actual, const Samples& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto differs = std::ranges::mismatch(actual, expected).in1 - actual.begin();
    return testing::AssertionFailure()
           << actual.size() << " samples for " << expected.size() << ", different from " << differs << " on";
}

inline MMRESULT WINAPI RefuseWrite(HWAVEOUT, WAVEHDR*, UINT)
{
    return MMSYSERR_NODRIVER;
}
