#include "device/MicSelector.h"

#include "util/Boundary.h"

#include <algorithm>
#include <cwchar>

BOOL MicSelector::init()
{
    LOG_DEBUG("MicSelector::init() | ");
    amdInitialize();
    amdGetMicSelectControl();
    return TRUE;
}

BOOL MicSelector::select_mic()
{
    LOG_DEBUG("MicSelector::select_mic() | ");
    amdSetMicSelectValue(1);
    return TRUE;
}

BOOL MicSelector::uninit()
{
    LOG_DEBUG("MicSelector::uninit() | ");
    amdUninitialize();
    return TRUE;
}

BOOL MicSelector::amdInitialize()
{
    LOG_DEBUG("MicSelector::amdInitialize() | ");
    *this = {};
    m_nMixerDevs = CMixer::Count();
    return m_nMixerDevs == 0 || (m_Mixer.Open(0) && m_Mixer.GetCaps(m_MixerCaps));
}

BOOL MicSelector::amdUninitialize()
{
    LOG_DEBUG("MicSelector::amdUninitialize() | ");
    return m_Mixer.Close();
}

BOOL MicSelector::amdGetMicSelectControl()
{
    LOG_DEBUG("MicSelector::amdGetMicSelectControl() | ");
    const auto line =
        m_Mixer.IsOpen() ? m_Mixer.LineOfType(MIXERLINE_COMPONENTTYPE_DST_WAVEIN) : std::nullopt;
    if (!line)
        return FALSE;
    auto selector = m_Mixer.ControlOfType(*line, MIXERCONTROL_CONTROLTYPE_MUX);
    if (!selector)
        selector = m_Mixer.ControlOfType(*line, MIXERCONTROL_CONTROLTYPE_MIXER);
    if (!selector)
        return FALSE;

    m_dwSelectControlType = selector->dwControlType;
    m_dwSelectControlID = selector->dwControlID;
    m_dwSelectItems = selector->cMultipleItems;
    m_dwMicIndex =
        result_or(kNoItem, "MicSelector::amdGetMicSelectControl()", [this] { return FindMicItem(); });
    return m_dwMicIndex < m_dwSelectItems;
}

DWORD MicSelector::FindMicItem() const
{
    std::vector<CMixer::Item> items(m_dwSelectItems);
    if (items.empty() || !m_Mixer.ReadItems(m_dwSelectControlID, items))
        return kNoItem;

    auto found = std::ranges::find_if(items, [this](const CMixer::Item& item) {
        const auto line = m_Mixer.LineWithId(item.dwParam1);
        return line && line->dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    });
    if (found == items.end()) {
        found = std::ranges::find_if(
            items, [](const CMixer::Item& item) { return std::wcscmp(item.szName, L"Microphone") == 0; });
    }
    return found == items.end() ? kNoItem : found - items.begin();
}

std::vector<LONG> MicSelector::ReadSelection() const
{
    if (!m_Mixer.IsOpen() || m_dwMicIndex >= m_dwSelectItems)
        return {};
    std::vector<LONG> values(m_dwSelectItems);
    if (!m_Mixer.ReadItems(m_dwSelectControlID, values))
        values.clear();
    return values;
}

BOOL MicSelector::amdSetMicSelectValue(LONG value)
{
    LOG_DEBUG("MicSelector::amdSetMicSelectValue() | ");
    std::vector<LONG> values = ReadSelection();
    if (values.empty())
        return FALSE;

    // A multiplexer keeps one input by itself. Where several can be mixed, the others are turned off, so
    // that a line input or a CD does not go on being recorded beside the microphone.
    if (value != 0 && m_dwSelectControlType == MIXERCONTROL_CONTROLTYPE_MIXER)
        std::ranges::fill(values, 0);
    values[m_dwMicIndex] = value;
    return m_Mixer.WriteItems(m_dwSelectControlID, values);
}

BOOL MicSelector::amdGetMicSelectValue(LONG& value)
{
    LOG_DEBUG("MicSelector::amdGetMicSelectValue() | ");
    const std::vector<LONG> values = ReadSelection();
    if (values.empty())
        return FALSE;
    value = values[m_dwMicIndex];
    return TRUE;
}
