#include "device/Volume.h"

#include "device/MixerControl.h"
#include "log/Log.h"

void SetCurVolume(DWORD dwVolume, UINT WaveOutDevId)
{
    LOG_DEBUG("::SetCurVolume(dwVolume:%ld, WaveOutDevId:%d) | ", dwVolume, WaveOutDevId);
    CMixerControl control(WaveOutDevId, CMixerControl::SpeakerVolume);
    if (!control.Write(dwVolume))
        LOG_INFO("::SetCurVolume() | %s() failed\n", control.FailedCall());
}

DWORD GetCurVolume(UINT WaveOutDevId)
{
    LOG_DEBUG("::GetCurVolume(WaveOutDevId:%d) | ", WaveOutDevId);
    CMixerControl control(WaveOutDevId, CMixerControl::SpeakerVolume);
    const auto volume = control.Read();
    if (!volume)
        LOG_INFO("::GetCurVolume() | %s() failed\n", control.FailedCall());
    return volume.value_or(0xFFFFFFFF);
}

void SetCurRecVolume(DWORD dwVolume, UINT WaveInDevId)
{
    LOG_DEBUG("::SetCurRecVolume(dwVolume:%ld, WaveInDevId:%d) | ", dwVolume, WaveInDevId);
    CMixerControl control(WaveInDevId, CMixerControl::SourceVolume);
    if (!control.Write(dwVolume))
        LOG_INFO("::SetCurRecVolume() | %s() failed!\n", control.FailedCall());
}

DWORD GetCurRecVolume(UINT WaveInDevId)
{
    LOG_DEBUG("::GetCurRecVolume(WaveInDevId:%d) | ", WaveInDevId);
    CMixerControl control(WaveInDevId, CMixerControl::SourceVolume);
    const auto volume = control.Read();
    if (!volume)
        LOG_INFO("::GetCurRecVolume() | %s() failed!\n", control.FailedCall());
    return volume.value_or(0);
}
