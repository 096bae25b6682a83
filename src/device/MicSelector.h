// Makes the microphone the recording input of the first mixer.
#pragma once

#include "device/Mixer.h"

class MicSelector {
public:
    // These three answer TRUE whatever happened: most systems have no input selector.
    BOOL init();
    BOOL select_mic();
    BOOL uninit();

    /// TRUE also without a mixer.
    BOOL amdInitialize();
    BOOL amdUninitialize();
    /// TRUE when the recording destination has a selector that lists the microphone.
    BOOL amdGetMicSelectControl();
    BOOL amdSetMicSelectValue(LONG value);
    BOOL amdGetMicSelectValue(LONG& value);

private:
    static constexpr DWORD kNoItem = 0xFFFFFFFF;

    DWORD FindMicItem() const;
    /// Empty without a microphone item, and on failure.
    std::vector<LONG> ReadSelection() const;

    UINT m_nMixerDevs = 0;
    CMixer m_Mixer;
    MIXERCAPSW m_MixerCaps{};
    DWORD m_dwSelectControlType = 0;
    DWORD m_dwSelectControlID = 0;
    DWORD m_dwSelectItems = 0;
    DWORD m_dwMicIndex = kNoItem;
};
