#include "device/MixerControl.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// No control type stands for the boost, so it is known by two words in the name that the driver gave it.
constexpr const wchar_t* kBoostWords[][2] = {{L"MIC", L" BOOST"}, {L"麦克风", L"强"}, {L"话筒", L"强"}};

bool IsBoost(const CMixer::Control& control)
{
    std::wstring name(control.szName, wcsnlen(control.szName, MIXER_LONG_NAME_CHARS));
    for (wchar_t& letter : name) {
        if (letter >= L'a' && letter <= L'z')
            letter -= L'a' - L'A';
    }
    return std::ranges::any_of(kBoostWords, [&](const auto& words) {
        return name.find(words[0]) != name.npos && name.find(words[1]) != name.npos;
    });
}

} // namespace

CMixerControl::CMixerControl(UINT mixerId, Kind kind)
{
    if (!m_Mixer.Open(mixerId))
        return;
    m_szLastCall = "mixerGetLineInfo";
    if (const auto line = FindLine(kind)) {
        m_szLastCall = "mixerGetLineControls";
        m_Control = FindControl(*line, kind);
    }
}

std::optional<CMixer::Line> CMixerControl::FindLine(Kind kind) const
{
    if (kind == SpeakerVolume)
        return m_Mixer.LineOfType(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);

    const auto destination = m_Mixer.LineOfType(MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    auto line = destination;
    for (DWORD index = 0; destination && index < destination->cConnections; ++index) {
        line = m_Mixer.Source(*destination, index);
        if (line && line->dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE)
            return line;
    }
    return kind == RecordingVolume ? std::nullopt : line;
}

std::optional<CMixer::Control> CMixerControl::FindControl(const CMixer::Line& line, Kind kind) const
{
    if (kind == Boost) {
        const auto controls = m_Mixer.Controls(line);
        const auto last = std::find_if(controls.rbegin(), controls.rend(), IsBoost);
        return last == controls.rend() ? std::nullopt : std::optional(*last);
    }

    const auto volume = m_Mixer.ControlOfType(line, MIXERCONTROL_CONTROLTYPE_VOLUME);
    if (kind != RecordingVolume || (volume && m_Mixer.Read(volume->dwControlID)))
        return volume;
    const auto destination = m_Mixer.LineOfType(MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    return destination ? m_Mixer.ControlOfType(*destination, MIXERCONTROL_CONTROLTYPE_VOLUME) : std::nullopt;
}

std::optional<DWORD> CMixerControl::Read()
{
    if (!m_Control)
        return std::nullopt;
    m_szLastCall = "mixerGetControlDetails";
    return m_Mixer.Read(m_Control->dwControlID);
}

bool CMixerControl::Write(DWORD value)
{
    if (!m_Control)
        return false;
    m_szLastCall = "mixerSetControlDetails";
    return m_Mixer.Write(m_Control->dwControlID, value);
}
