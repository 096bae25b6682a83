#include "device/Mixer.h"

namespace {

/// `items` is 0 for a control that is not a list.
template <class Value>
MIXERCONTROLDETAILS Details(DWORD controlId, Value* values, DWORD items = 0)
{
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = 1;
    details.cMultipleItems = items;
    details.cbDetails = sizeof(Value);
    details.paDetails = values;
    return details;
}

} // namespace

bool CMixer::Open(UINT mixerId)
{
    HMIXER mixer = nullptr;
    const bool opened = mixerOpen(&mixer, mixerId, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR;
    m_hMixer.reset(opened ? mixer : nullptr);
    return opened;
}

bool CMixer::Close()
{
    return !m_hMixer || mixerClose(m_hMixer.release()) == MMSYSERR_NOERROR;
}

bool CMixer::GetCaps(MIXERCAPSW& caps) const
{
    return mixerGetDevCapsW(reinterpret_cast<UINT_PTR>(m_hMixer.get()), &caps, sizeof caps) ==
           MMSYSERR_NOERROR;
}

std::optional<CMixer::Line> CMixer::LineOfType(DWORD componentType) const
{
    Line key{};
    key.dwComponentType = componentType;
    return FindLine(key, MIXER_GETLINEINFOF_COMPONENTTYPE);
}

std::optional<CMixer::Line> CMixer::LineWithId(DWORD lineId) const
{
    Line key{};
    key.dwLineID = lineId;
    return FindLine(key, MIXER_GETLINEINFOF_LINEID);
}

std::optional<CMixer::Line> CMixer::Source(const Line& destination, DWORD index) const
{
    Line key{};
    key.dwDestination = destination.dwDestination;
    key.dwSource = index;
    return FindLine(key, MIXER_GETLINEINFOF_SOURCE);
}

std::optional<CMixer::Line> CMixer::FindLine(Line key, DWORD by) const
{
    key.cbStruct = sizeof key;
    if (mixerGetLineInfoW(Object(), &key, MIXER_OBJECTF_HMIXER | by) != MMSYSERR_NOERROR)
        return std::nullopt;
    return key;
}

std::optional<CMixer::Control> CMixer::ControlOfType(const Line& line, DWORD controlType) const
{
    Control control{};
    if (!FindControls(line, controlType, {&control, 1}, MIXER_GETLINECONTROLSF_ONEBYTYPE))
        return std::nullopt;
    return control;
}

std::vector<CMixer::Control> CMixer::Controls(const Line& line) const
{
    std::vector<Control> controls(line.cControls);
    if (!controls.empty() && !FindControls(line, 0, controls, MIXER_GETLINECONTROLSF_ALL))
        controls.clear();
    return controls;
}

bool CMixer::FindControls(const Line& line, DWORD controlType, std::span<Control> controls, DWORD by) const
{
    MIXERLINECONTROLSW query{};
    query.cbStruct = sizeof query;
    query.dwLineID = line.dwLineID;
    query.dwControlType = controlType;
    query.cControls = controls.size();
    query.cbmxctrl = sizeof(Control);
    query.pamxctrl = controls.data();
    return mixerGetLineControlsW(Object(), &query, MIXER_OBJECTF_HMIXER | by) == MMSYSERR_NOERROR;
}

std::optional<DWORD> CMixer::Read(DWORD controlId) const
{
    // Some mixers list controls that are connected to nothing: reading one succeeds and yields no value.
    constexpr DWORD kUntouched = 0xDEADC0DE;
    DWORD value = kUntouched;
    if (!GetDetails(Details(controlId, &value), MIXER_GETCONTROLDETAILSF_VALUE) || value == kUntouched)
        return std::nullopt;
    return value;
}

bool CMixer::Write(DWORD controlId, DWORD value) const
{
    return SetDetails(Details(controlId, &value));
}

bool CMixer::ReadItems(DWORD controlId, std::span<Item> items) const
{
    return GetDetails(Details(controlId, items.data(), items.size()), MIXER_GETCONTROLDETAILSF_LISTTEXT);
}

bool CMixer::ReadItems(DWORD controlId, std::span<LONG> values) const
{
    return GetDetails(Details(controlId, values.data(), values.size()), MIXER_GETCONTROLDETAILSF_VALUE);
}

bool CMixer::WriteItems(DWORD controlId, std::span<LONG> values) const
{
    return SetDetails(Details(controlId, values.data(), values.size()));
}

bool CMixer::GetDetails(MIXERCONTROLDETAILS details, DWORD what) const
{
    return mixerGetControlDetailsW(Object(), &details, MIXER_OBJECTF_HMIXER | what) == MMSYSERR_NOERROR;
}

bool CMixer::SetDetails(MIXERCONTROLDETAILS details) const
{
    const DWORD flags = MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE;
    return mixerSetControlDetails(Object(), &details, flags) == MMSYSERR_NOERROR;
}
