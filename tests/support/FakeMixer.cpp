/*
 * Answers the system's mixer calls from the lines of the one live FakeMixer. The constructor fills
 * the lines, publishes the object through a file-wide pointer and puts the functions here into the
 * module's import slots. They take no context of their own, so each that needs state goes through
 * that pointer. A control's id encodes its line and index, so what GetLineControls hands out is
 * enough for the details calls to find the control again. Values written there land in the same
 * vectors that a test reads and sets.
 */
#include "support/FakeMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

// A line's id is its index, and a control's is its line's times this plus its own index.
constexpr DWORD kControlsPerLine = 100;
constexpr DWORD kRecording = 1;
constexpr DWORD kFirstSource = 2;

FakeMixer* g_mixer = nullptr;

UINT WINAPI GetNumDevs()
{
    return 1;
}

// The handle only has to be non-null: the other functions ignore it and use g_mixer. The count
// lets the destructor notice a handle left open.
MMRESULT WINAPI Open(HMIXER* handle, UINT, DWORD_PTR, DWORD_PTR, DWORD)
{
    *handle = reinterpret_cast<HMIXER>(g_mixer);
    ++g_mixer->openHandles;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Close(HMIXER)
{
    --g_mixer->openHandles;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetDevCaps(UINT_PTR, MIXERCAPSW* caps, UINT)
{
    *caps = {};
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetLineInfo(HMIXEROBJ, MIXERLINEW* info, DWORD flags)
{
    const auto& lines = g_mixer->lines;
    DWORD id = info->dwLineID;
    if ((flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_COMPONENTTYPE)
        id = std::ranges::find(lines, info->dwComponentType, &FakeMixer::Line::type) - lines.begin();
    else if ((flags & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_SOURCE)
        id = info->dwDestination == kRecording ? kFirstSource + info->dwSource : lines.size();
    if (info->cbStruct != sizeof *info || id >= lines.size())
        return MIXERR_INVALLINE;

    info->dwLineID = id;
    // The speakers give 0 and every other line gives 1, so a source names the destination it
    // feeds.
    info->dwDestination = std::min(id, kRecording);
    info->dwComponentType = lines[id].type;
    info->cConnections = id == kRecording ? lines.size() - kFirstSource : 0;
    info->cControls = lines[id].controls.size();
    return MMSYSERR_NOERROR;
}

// Only list controls, such as the selector, have items, one for each value. A volume or a switch
// reports 0 although it holds one value, so this cannot stand in for values.size().
DWORD ItemCount(const FakeMixer::Control& control)
{
    return (control.type & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_LIST ? control.values.size()
                                                                                     : 0;
}

MMRESULT WINAPI GetLineControls(HMIXEROBJ, MIXERLINECONTROLSW* query, DWORD flags)
{
    // Without the ALL flag only controls of the wanted type are returned. The caller's cControls
    // limits how many entries are written, and finding none is an error.
    const bool all = (flags & MIXER_GETLINECONTROLSF_QUERYMASK) == MIXER_GETLINECONTROLSF_ALL;
    const auto& controls = g_mixer->lines.at(query->dwLineID).controls;
    DWORD found = 0;
    for (DWORD i = 0; i < controls.size() && found < query->cControls; ++i) {
        if (!all && controls[i].type != query->dwControlType)
            continue;
        MIXERCONTROLW& control = query->pamxctrl[found++] = {};
        control.dwControlID = query->dwLineID * kControlsPerLine + i;
        control.dwControlType = controls[i].type;
        control.cMultipleItems = ItemCount(controls[i]);
        // copy() adds no terminator. The entry was zeroed above and one character is held back, so
        // the name still ends in a zero.
        controls[i].name.copy(control.szName, MIXER_LONG_NAME_CHARS - 1);
    }
    return found > 0 ? MMSYSERR_NOERROR : MIXERR_INVALCONTROL;
}

// Finds the control by id and fails the test when the caller describes it wrongly. The element
// size depends on the request: a DWORD for values, a list text entry for names. An unknown id
// throws from at().
FakeMixer::Control& ControlOf(const MIXERCONTROLDETAILS& details, DWORD valueSize)
{
    const DWORD id = details.dwControlID;
    FakeMixer::Control& control = g_mixer->lines.at(id / kControlsPerLine).controls.at(id % kControlsPerLine);
    EXPECT_EQ(details.cChannels, 1u);
    EXPECT_EQ(details.cMultipleItems, ItemCount(control));
    EXPECT_EQ(details.cbDetails, valueSize);
    return control;
}

MMRESULT WINAPI GetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD flags)
{
    if ((flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) == MIXER_GETCONTROLDETAILSF_VALUE) {
        std::ranges::copy(ControlOf(*details, sizeof(DWORD)).values, static_cast<DWORD*>(details->paDetails));
        return MMSYSERR_NOERROR;
    }

    auto* items = static_cast<MIXERCONTROLDETAILS_LISTTEXTW*>(details->paDetails);
    for (DWORD i = 0, count = ItemCount(ControlOf(*details, sizeof *items)); i < count; ++i) {
        items[i] = {kFirstSource + i, 0, {}};
        g_mixer->lines.at(kFirstSource + i).name.copy(items[i].szName, MIXER_LONG_NAME_CHARS - 1);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI SetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD)
{
    FakeMixer::Control& control = ControlOf(*details, sizeof(DWORD));
    // The length comes from the control, since cMultipleItems is 0 for one that is not a list.
    const std::span written(static_cast<const DWORD*>(details->paDetails), control.values.size());
    if (control.type != MIXERCONTROL_CONTROLTYPE_MUX) {
        std::ranges::copy(written, control.values.begin());
        return MMSYSERR_NOERROR;
    }

    // A multiplexer records one source: the one just turned on, or else the first one left on.
    std::size_t chosen = control.values.size();
    // Looks for a source that goes from off to on. With {1, 0, 0} held and {1, 1, 0} written,
    // index 1 is chosen and {0, 1, 0} is kept.
    for (std::size_t i = 0; i < written.size() && chosen == control.values.size(); ++i) {
        if (written[i] && !control.values[i])
            chosen = i;
    }
    if (chosen == control.values.size())
        chosen = std::ranges::find_if(written, [](DWORD value) { return value != 0; }) - written.begin();
    for (std::size_t i = 0; i < control.values.size(); ++i)
        control.values[i] = i == chosen;
    return MMSYSERR_NOERROR;
}

} // namespace

FakeMixer::FakeMixer(HMODULE module)
{
    const Control volume{MIXERCONTROL_CONTROLTYPE_VOLUME, L"Volume", {30000}};
    const Control boost{MIXERCONTROL_CONTROLTYPE_ONOFF, L"Mic Boost", {0}};
    const Control selector{MIXERCONTROL_CONTROLTYPE_MUX, L"Input", {1, 0, 0}};
    // The accessors in the header index this list by position, and the selector's three values
    // match the three sources at its end.
    lines = {
        {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, L"Speakers", {volume}},
        {MIXERLINE_COMPONENTTYPE_DST_WAVEIN, L"Recording", {volume, selector}},
        {MIXERLINE_COMPONENTTYPE_SRC_LINE, L"Line In", {volume}},
        {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, L"Front Mic", {volume, boost}},
        {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, L"CD", {volume}},
    };

    // Set before the first patch, because a patched call uses it at once.
    g_mixer = this;
    m_patches.emplace_back("mixerGetNumDevs", GetNumDevs, module);
    m_patches.emplace_back("mixerOpen", Open, module);
    m_patches.emplace_back("mixerClose", Close, module);
    m_patches.emplace_back("mixerGetDevCapsW", GetDevCaps, module);
    m_patches.emplace_back("mixerGetLineInfoW", GetLineInfo, module);
    m_patches.emplace_back("mixerGetLineControlsW", GetLineControls, module);
    m_patches.emplace_back("mixerGetControlDetailsW", GetControlDetails, module);
    m_patches.emplace_back("mixerSetControlDetails", SetControlDetails, module);
}

FakeMixer::~FakeMixer()
{
    EXPECT_EQ(openHandles, 0);
    g_mixer = nullptr;
}
