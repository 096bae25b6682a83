// Keeps the recording level inside a band by moving the microphone's volume and switching its boost.
#pragma once

#include <windows.h>

#include <array>

inline constexpr UINT kMinRecVolume = 1000;
inline constexpr UINT kMaxRecVolume = 65535;
inline constexpr UINT kNoMicBoost = 0xFFFFFFFF;

/// Belongs to one thread.
class CAutoGainControl {
public:
    CAutoGainControl();
    ~CAutoGainControl();
    void Initialize();
    void UnInitialize();

    /// Takes the level and the milliseconds of a recorded block, and adjusts after each AGCAttackTime of
    /// blocks that are not silent.
    void AddFrameEnergy(float fEnergy, UINT nFrameDuration, UINT MixerId);

    /// 0 on failure.
    UINT GetCurRecVolume(UINT MixerId);
    /// Sets no less than kMinRecVolume.
    void SetCurRecVolume(UINT value, UINT MixerId);
    /// 0, 1, or kNoMicBoost.
    UINT GetMicBoost(UINT MixerId);
    void SetMicBoost(UINT value, UINT MixerId);

    // Hosts can set these five; they have no effect.
    int AccuEnabled = 0;
    int AccuAttackTime = 100;
    int AccuReleaseTime = 300;
    float AccuAttackLevel = -45.0f;
    float AccuReleaseLevel = -45.0f;

    int AGCEnabled = 0;
    float AGCLowLevel = 68.0f;
    float AGCHighLevel = 69.0f;
    UINT AGCAttackTime = 200; // milliseconds

private:
    long VolumeStep() const;
    UINT FitVolume(long wanted, UINT MixerId);

    // The period since the last adjustment.
    std::array<float, 1024> EnergyHistory{};
    UINT EnergyCount = 0;
    float MeanEnergy = 0.0f;
    UINT EnergyDuration = 0;
};
