#include "device/AutoGainControl.h"

#include "device/MixerControl.h"
#include "log/Log.h"
#include "util/Saturate.h"

namespace {

constexpr float kQuietestLevel = 58.0f; // silence measures about 57
constexpr double kVolumePerLevel = 500.0;
constexpr UINT kVolumeAfterBoost = 65525;

} // namespace

CAutoGainControl::CAutoGainControl()
{
    LOG_DEBUG("CAutoGainControl::CAutoGainControl() | ");
}

CAutoGainControl::~CAutoGainControl()
{
    LOG_DEBUG("CAutoGainControl::~CAutoGainControl() | ");
}

void CAutoGainControl::Initialize()
{
    LOG_DEBUG("CAutoGainControl::Initialize() | ");
}

void CAutoGainControl::UnInitialize()
{
    LOG_DEBUG("CAutoGainControl::UnInitialize() | ");
}

void CAutoGainControl::AddFrameEnergy(float fEnergy, UINT nFrameDuration, UINT MixerId)
{
    LOG_TRACE("CAutoGainControl::AddFrameEnergy(fEnergy:%f, nFrameDuration:%u, MixerId:%u ) | ", fEnergy,
              nFrameDuration, MixerId);
    if (!AGCEnabled)
        return;
    if (EnergyCount < EnergyHistory.size() - 1 && fEnergy >= kQuietestLevel) {
        EnergyHistory[EnergyCount++] = fEnergy;
        MeanEnergy = ((EnergyCount - 1) * MeanEnergy + fEnergy) / EnergyCount;
        EnergyDuration += nFrameDuration;
    }
    // With an attack time of 0, silence alone would otherwise turn the microphone all the way up.
    if (EnergyCount == 0 || EnergyDuration < AGCAttackTime)
        return;

    const UINT volume = GetCurRecVolume(MixerId);
    const UINT newVolume = FitVolume(saturate(std::int64_t{volume} + VolumeStep()), MixerId);
    LOG_INFO("CAutoGainControl::AddFrameEnergy() | AGC Adjust Volume:%d, newVolume:%d Boost:%d", volume,
             newVolume, GetMicBoost(MixerId));
    SetCurRecVolume(newVolume, MixerId);
    EnergyCount = 0;
    EnergyDuration = 0;
    MeanEnergy = 0.0f;
}

long CAutoGainControl::VolumeStep() const
{
    if (MeanEnergy < AGCLowLevel)
        return saturate((AGCLowLevel - MeanEnergy) * kVolumePerLevel);
    if (MeanEnergy > AGCHighLevel)
        return saturate((MeanEnergy - AGCHighLevel) * -kVolumePerLevel);
    return 0;
}

// Past either end of the volume the boost takes over, and the volume starts again from its other end.
UINT CAutoGainControl::FitVolume(long wanted, UINT MixerId)
{
    if (std::cmp_greater(wanted, kMaxRecVolume)) {
        if (GetMicBoost(MixerId) != 0)
            return kMaxRecVolume;
        SetMicBoost(1, MixerId);
        return kMinRecVolume;
    }
    if (std::cmp_less(wanted, kMinRecVolume)) {
        if (GetMicBoost(MixerId) != 1)
            return kMinRecVolume;
        SetMicBoost(0, MixerId);
        return kVolumeAfterBoost;
    }
    return wanted;
}

UINT CAutoGainControl::GetCurRecVolume(UINT MixerId)
{
    LOG_DEBUG("CAutoGainControl::GetCurRecVolume() | ");
    CMixerControl control(MixerId, CMixerControl::RecordingVolume);
    const auto volume = control.Read();
    if (!volume)
        LOG_ERROR("CAutoGainControl::GetCurRecVolume() | %s() failed", control.FailedCall());
    return volume.value_or(0);
}

void CAutoGainControl::SetCurRecVolume(UINT value, UINT MixerId)
{
    LOG_DEBUG("CAutoGainControl::SetCurRecVolume() | ");
    CMixerControl control(MixerId, CMixerControl::RecordingVolume);
    if (!control.Write(std::max(value, kMinRecVolume)))
        LOG_ERROR("CAutoGainControl::SetCurRecVolume() | %s() failed", control.FailedCall());
}

UINT CAutoGainControl::GetMicBoost(UINT MixerId)
{
    LOG_DEBUG("CAutoGainControl::GetMicBoost() | ");
    CMixerControl control(MixerId, CMixerControl::Boost);
    const auto boost = control.Read();
    if (!boost)
        LOG_ERROR("CAutoGainControl::GetMicBoost() | %s() failed", control.FailedCall());
    return control.Exists() ? boost.value_or(0) : kNoMicBoost;
}

void CAutoGainControl::SetMicBoost(UINT value, UINT MixerId)
{
    LOG_DEBUG("CAutoGainControl::SetMicBoost() | ");
    LOG_INFO("CAutoGainControl::SetMicBoost() |  ThreadID:%ld", GetCurrentThreadId());
    CMixerControl control(MixerId, CMixerControl::Boost);
    if (!control.Write(value))
        LOG_ERROR("CAutoGainControl::SetMicBoost() | %s() failed", control.FailedCall());
}
