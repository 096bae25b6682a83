// The way from a mixer id to a volume or to the microphone boost, for one read or write.
#pragma once

#include "device/Mixer.h"

class CMixerControl {
public:
    enum Kind {
        SpeakerVolume,
        SourceVolume,    // of the microphone, or of the last recording source where there is none
        RecordingVolume, // of the microphone, or of its destination where it has no working volume of its own
        Boost,           // on the same line as SourceVolume
    };

    CMixerControl(UINT mixerId, Kind kind);

    bool Exists() const { return m_Control.has_value(); }
    std::optional<DWORD> Read();
    bool Write(DWORD value);
    /// The name of the mixer function that failed, for the log.
    const char* FailedCall() const { return m_szLastCall; }

private:
    std::optional<CMixer::Line> FindLine(Kind kind) const;
    std::optional<CMixer::Control> FindControl(const CMixer::Line& line, Kind kind) const;

    CMixer m_Mixer;
    std::optional<CMixer::Control> m_Control;
    const char* m_szLastCall = "mixerOpen";
};
