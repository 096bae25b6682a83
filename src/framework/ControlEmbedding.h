// A control's dealings with its container: the site, the size, the verbs and in-place activation.
#pragma once

#include "framework/Com.h"

class COleControl;

class CControlEmbedding
    : public CComPart<COleControl, IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl> {
public:
    using CComPart::CComPart;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* name) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** connections) override;
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG*) override { return S_OK; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    /// The window gained or lost the keyboard focus.
    void OnFocusChanged(bool bFocused);
    /// Has the container disable its other windows, for a modal dialog, while the result lives.
    [[nodiscard]] auto GoModal()
    {
        EnableContainerModeless(false);
        return scope_exit([this] { EnableContainerModeless(true); });
    }
    bool AreEventsFrozen() const { return m_nFreezeCount > 0; }

private:
    HRESULT InPlaceActivate();
    HRESULT UIActivate();
    HRESULT ShowProperties(HWND parent);
    void AnnounceActiveObject(IOleInPlaceActiveObject* object);
    void RequestWindowOfExtent();
    void EnableContainerModeless(bool bEnable);

    com_ptr<IOleClientSite> m_pClientSite;
    com_ptr<IOleAdviseHolder> m_pAdviseHolder;
    int m_nFreezeCount = 0;

    // Set while the control is active in place.
    com_ptr<IOleInPlaceSite> m_pInPlaceSite;
    com_ptr<IOleInPlaceFrame> m_pFrame;
    com_ptr<IOleInPlaceUIWindow> m_pDocument;
    RECT m_rcPosition{};
    bool m_bUIActive = false;
};
