// What the view needs to know of the control that owns it.
#pragma once

#include "audio/StoreHost.h"

#include <windows.h>

#include <optional>

/// The colour properties. Each is an OLE_COLOR, so it may name a system colour.
struct ViewColors {
    DWORD clrWavForm = 0;       // the wave outside the selection
    DWORD clrDivider = 0;       // the centre line under single samples
    DWORD bkclrScale = 0;       // both scale bands
    DWORD clrHScrollBar = 0;    // the scroll thumb
    DWORD bkclrPanel = 0;       // behind everything
    DWORD bkclrDrawWav = 0;     // behind the wave
    DWORD bkclrHScroll = 0;     // the scroll track
    DWORD clrScaleLine = 0;     // level and time lines across the wave
    DWORD clrScale = 0;         // labels, ticks, envelope lines and the play line
    DWORD clrSelectWavForm = 0; // the wave inside the selection
    DWORD clrSelectBkg = 0;     // behind the selection
};

class IViewHost : public IStoreHost {
public:
    virtual const ViewColors& Colors() const = 0;
    /// Nothing while the control has no window.
    virtual std::optional<RECT> ClientRect() const = 0;
    virtual bool IsFileLoaded() const = 0;

protected:
    ~IViewHost() = default;
};
