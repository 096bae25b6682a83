// The volumes of the speakers and of the microphone, 0 to 65535, by mixer id.
#pragma once

#include <windows.h>

void SetCurVolume(DWORD dwVolume, UINT WaveOutDevId);
/// 0xFFFFFFFF on failure.
DWORD GetCurVolume(UINT WaveOutDevId);

void SetCurRecVolume(DWORD dwVolume, UINT WaveInDevId);
/// 0 on failure.
DWORD GetCurRecVolume(UINT WaveInDevId);
