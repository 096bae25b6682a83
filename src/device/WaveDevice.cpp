#include "device/WaveDevice.h"

#include "audio/WavHeader.h"

#include <mmddk.h>

#include <atomic>
#include <tuple>

namespace {

constexpr DWORD kMinRate = 100;
constexpr DWORD kMaxRate = 384000; // some sound systems answer more by ending the process
constexpr WORD kMaxChannels = 8;
constexpr DWORD kDrainLimitMs = 2000;

template <class Device, class SendToDriver>
UINT FindMixer(Device device, DWORD byHandle, UINT deviceId, DWORD byNumber, SendToDriver send,
               MMRESULT& result)
{
    UINT mixerId = kNoMixer;
    result = mixerGetID(reinterpret_cast<HMIXEROBJ>(device), &mixerId, byHandle);
    if (result == MMSYSERR_NOERROR)
        return mixerId;

    // Not every system can trace a handle of the mapper to a mixer, but it can name the default device.
    if (deviceId == WAVE_MAPPER) {
        DWORD status = 0;
        send(reinterpret_cast<Device>(WAVE_MAPPER), DRVM_MAPPER_PREFERRED_GET,
             reinterpret_cast<DWORD_PTR>(&deviceId), reinterpret_cast<DWORD_PTR>(&status));
    }
    if (deviceId != WAVE_MAPPER)
        result = mixerGetID(reinterpret_cast<HMIXEROBJ>(deviceId), &mixerId, byNumber);
    return result == MMSYSERR_NOERROR ? mixerId : kNoMixer;
}

} // namespace

std::optional<WAVEFORMATEX> DeviceFormat(const WAVEFORMATEX& wanted)
{
    const WORD bits = wanted.wBitsPerSample;
    const bool usable = wanted.wFormatTag == WAVE_FORMAT_PCM && bits % 8 == 0 && bits >= 8 && bits <= 32 &&
                        wanted.nChannels >= 1 && wanted.nChannels <= kMaxChannels &&
                        wanted.nSamplesPerSec >= kMinRate && wanted.nSamplesPerSec <= kMaxRate;
    if (!usable)
        return std::nullopt;
    return PcmFormat(wanted.nSamplesPerSec, bits, wanted.nChannels);
}

UINT MixerIdOf(HWAVEOUT device, UINT deviceId, MMRESULT& result)
{
    return FindMixer(device, MIXER_OBJECTF_HWAVEOUT, deviceId, MIXER_OBJECTF_WAVEOUT, waveOutMessage, result);
}

UINT MixerIdOf(HWAVEIN device, UINT deviceId, MMRESULT& result)
{
    return FindMixer(device, MIXER_OBJECTF_HWAVEIN, deviceId, MIXER_OBJECTF_WAVEIN, waveInMessage, result);
}

WaveBlock::WaveBlock(DWORD bytes) : data(bytes)
{
    header.lpData = data.data();
    header.dwBufferLength = bytes;
}

bool WaveBlock::IsDone()
{
    return std::atomic_ref(header.dwFlags).load() & WHDR_DONE;
}

void Abandon(std::unique_ptr<WaveBlock>& block)
{
    std::ignore = block.release();
}

void WaitForDrain(const std::function<bool()>& drained, const std::function<void(DWORD)>& waitForNotice)
{
    const DWORD start = GetTickCount();
    for (DWORD waited = 0; waited < kDrainLimitMs && !drained(); waited = GetTickCount() - start)
        waitForNotice(kDrainLimitMs - waited);
}
