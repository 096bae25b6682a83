// A small ActiveX container: a top-level window with one site.
#pragma once

#include "framework/Com.h"

#include <string>
#include <vector>

class Container final : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite {
public:
    Container(int width, int height);
    Container(const Container&) = delete;
    ~Container();

    /// Gives the control its site and activates it in place.
    void Embed(IUnknown* control);
    /// Closes the control and lets go of it.
    void Remove();
    void Resize(int width, int height);

    HWND Window() const { return m_window; }
    /// Null while the control is not active.
    HWND ControlWindow() const;

    /// The notifications that the control has sent, such as "OnUIActivate".
    std::vector<std::string> calls;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SaveObject() override { return Note(__func__); }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* window) override { return com_answer(window, m_window); }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return Note(__func__); }
    STDMETHODIMP OnUIActivate() override { return Note(__func__); }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return Note(__func__); }
    STDMETHODIMP OnInPlaceDeactivate() override { return Note(__func__); }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return Note(__func__); }

private:
    HRESULT Note(const char* call);

    HWND m_window;
    RECT m_position;
    com_ptr<IOleObject> m_control;
};
