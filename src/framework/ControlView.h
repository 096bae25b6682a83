// Draws a control on a device context of the container's choice: in a designer, for printing, while inactive.
#pragma once

#include "framework/Com.h"

class COleControl;

class CControlView : public CComPart<COleControl, IViewObject2> {
public:
    using CComPart::CComPart;

    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC target, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override;

    /// Asks the container to draw the control again.
    void NotifyViewChange();

private:
    void DrawWindowScaled(HDC target, const RECT& bounds);

    com_ptr<IAdviseSink> m_pSink;
    DWORD m_dwAspects = 0;
    DWORD m_dwAdviseFlags = 0;
};
