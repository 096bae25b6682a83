// An open mixer with its lines and controls: the one place that calls the platform's mixer functions.
#pragma once

#include "util/Handle.h"

#include <mmsystem.h>

#include <optional>
#include <span>
#include <vector>

/// Names come as wide text, so that they compare the same in every code page.
class CMixer {
public:
    using Line = MIXERLINEW;
    using Control = MIXERCONTROLW;
    using Item = MIXERCONTROLDETAILS_LISTTEXTW;

    static UINT Count() { return mixerGetNumDevs(); }

    bool Open(UINT mixerId);
    /// False when an open mixer does not close.
    bool Close();
    bool IsOpen() const { return static_cast<bool>(m_hMixer); }
    bool GetCaps(MIXERCAPSW& caps) const;

    std::optional<Line> LineOfType(DWORD componentType) const;
    std::optional<Line> LineWithId(DWORD lineId) const;
    std::optional<Line> Source(const Line& destination, DWORD index) const;

    std::optional<Control> ControlOfType(const Line& line, DWORD controlType) const;
    /// Empty on failure.
    std::vector<Control> Controls(const Line& line) const;

    /// The value of a plain control, for all channels at once.
    std::optional<DWORD> Read(DWORD controlId) const;
    bool Write(DWORD controlId, DWORD value) const;

    /// One element for each item of a list control.
    bool ReadItems(DWORD controlId, std::span<Item> items) const;
    bool ReadItems(DWORD controlId, std::span<LONG> values) const;
    bool WriteItems(DWORD controlId, std::span<LONG> values) const;

private:
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(m_hMixer.get()); }
    std::optional<Line> FindLine(Line key, DWORD by) const;
    bool FindControls(const Line& line, DWORD controlType, std::span<Control> controls, DWORD by) const;
    bool GetDetails(MIXERCONTROLDETAILS details, DWORD what) const;
    bool SetDetails(MIXERCONTROLDETAILS details) const;

    unique_handle<HMIXER, mixerClose> m_hMixer;
};
