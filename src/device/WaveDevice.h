// What playing and recording have in common: the limits, the device ids and the blocks lent to a device.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline constexpr UINT kDeviceIdNotSet = 123456789;
inline constexpr UINT kNoMixer = 0xFFFFFFFF;
/// Per channel. A full ring of such blocks is as much as a 32-bit host can be expected to spare.
inline constexpr long kMaxBlockBytes = 4 << 20;

/// The PCM format to open a device with, from the rate, width and channels of `wanted` alone.
/// Nothing when no device could take them.
std::optional<WAVEFORMATEX> DeviceFormat(const WAVEFORMATEX& wanted);

/// The mixer of a device that was opened as `deviceId`, which may be WAVE_MAPPER; else kNoMixer.
/// `result` tells how the query went.
UINT MixerIdOf(HWAVEOUT device, UINT deviceId, MMRESULT& result);
UINT MixerIdOf(HWAVEIN device, UINT deviceId, MMRESULT& result);

/// A buffer with its header. The device keeps the addresses of both, so it never moves.
struct WaveBlock {
    explicit WaveBlock(DWORD bytes);
    WaveBlock(const WaveBlock&) = delete;

    /// The device has handed the block back. Its notices only wake us and this flag decides, so a
    /// notice that is late, or that belongs to a device closed since, does no harm.
    bool IsDone();

    std::vector<char> data;
    WAVEHDR header{};
};

using WaveBlocks = std::vector<std::unique_ptr<WaveBlock>>;

/// Gives up a block that a stuck device will not let go of, and may still read or write.
void Abandon(std::unique_ptr<WaveBlock>& block);

/// Calls `waitForNotice` with the milliseconds left until `drained` holds or the device counts as stuck.
void WaitForDrain(const std::function<bool()>& drained, const std::function<void(DWORD)>& waitForNotice);
