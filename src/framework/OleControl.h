// The base of an ActiveX control: one COM object made of parts, with a window while it is active.
#pragma once

#include "framework/ControlAutomation.h"
#include "framework/ControlEmbedding.h"
#include "framework/ControlEvents.h"
#include "framework/ControlPersistence.h"
#include "framework/ControlStorage.h"
#include "framework/ControlView.h"
#include "framework/DispatchMap.h"
#include "framework/Gdi.h"
#include "framework/PropExchange.h"
#include "framework/Window.h"

#include <array>
#include <memory>

class COleControl : public CWnd {
public:
    /// Hands a new control over to COM's reference counting, aggregated into `outer` when that is given.
    static HRESULT Publish(std::unique_ptr<COleControl> control, IUnknown* outer, REFIID iid, void** out);

    IUnknown* GetControllingUnknown() override { return m_pControllingUnknown; }

    /// Shift 1, Ctrl 2, Alt 4.
    static short GetShiftState();

protected:
    // What a control says about itself.
    virtual CLSID GetClassID() const = 0;
    virtual UINT GetUserTypeNameID() const = 0;
    virtual DWORD GetMiscStatus() const = 0;
    virtual std::span<const CLSID> GetPropPageIDs() const = 0;
    virtual std::span<const DispatchEntry> GetDispatchMap() const = 0;
    virtual UINT GetTypeInfoCount() const { return 1; }
    /// The library embedded in the module; null when it cannot be loaded.
    virtual ITypeLib* GetTypeLib();
    void InitializeIIDs(REFIID dispatch, REFIID events);

    // Persistence. The base exchanges the control's size.
    virtual void DoPropExchange(CPropExchange& exchange);
    virtual void OnResetState();
    void SetModifiedFlag() { m_bModified = true; }

    virtual void OnDraw(CDC& dc, const RECT& bounds, const RECT& invalid) = 0;
    /// What a container shows while the control has no window.
    virtual void OnDrawInactive(CDC& dc, const RECT& bounds) = 0;
    /// Asks for a paint of the whole window, if there is one.
    void InvalidateControl(bool bErase = false);

    // Window messages. The base fires the stock events and leaves the rest to the system.
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnRButtonDown(UINT flags, POINT point);
    virtual void OnRButtonUp(UINT flags, POINT point);
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual BOOL OnMouseWheel(UINT flags, short zDelta, POINT point);
    virtual void OnKeyDown(UINT key, UINT repeats, UINT flags);
    virtual void OnSize(UINT kind, int cx, int cy);
    virtual BOOL OnEraseBkgnd(CDC& dc);

    /// Returns when every sink has. A handler may have called any method meanwhile.
    template <class... Arguments>
    void FireEvent(DISPID id, Arguments... arguments)
    {
        static_assert(sizeof...(Arguments) <= CControlEvents::kMostArguments);
        const std::array<VARIANT, sizeof...(Arguments)> variants{ToVariant(arguments)...};
        if (!m_Embedding.AreEventsFrozen())
            CallHost([&] { m_Events.Fire(id, variants); });
    }

    /// Runs code of the host, unless the control winds down or its handlers already nest too deeply.
    template <class Call>
    void CallHost(Call&& call)
    {
        if (m_bWindingDown || !MayNestDeeper())
            return;
        const com_ptr<IUnknown> keepAlive = m_pControllingUnknown;
        ++m_nHostDepth;
        const scope_exit leave([this] { --m_nHostDepth; });
        call();
    }

    /// Both block until the user closes them.
    void ShowMessageBox(const wchar_t* text);
    void ShowDialog(UINT templateId);

private:
    friend class CControlAutomation;
    friend class CControlEmbedding;
    friend class CControlEvents;
    friend class CControlPersistence;
    friend class CControlStorage;
    friend class CControlView;

    /// The IUnknown that never delegates: it counts the references and knows the parts.
    class CInnerUnknown : public IUnknown {
    public:
        explicit CInnerUnknown(COleControl& control) : m_Control(control) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override { return ++m_nReferences; }
        STDMETHODIMP_(ULONG) Release() override;

    private:
        COleControl& m_Control;
        std::atomic<ULONG> m_nReferences = 1; // its maker's, until it is published
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void ButtonDown(short button, POINT point);
    void ButtonUp(short button, UINT flags, POINT point);
    void KeyEvent(DISPID id, UINT key);

    IUnknown* FindPart(REFIID iid);
    bool MayNestDeeper() const;
    /// Gives the properties their defaults when the container has neither loaded nor reset them.
    void EnsureInitialized();

    CModuleLock m_ModuleLock;
    CInnerUnknown m_InnerUnknown{*this};
    IUnknown* m_pControllingUnknown = &m_InnerUnknown;

    CControlAutomation m_Automation{*this};
    CControlEmbedding m_Embedding{*this};
    CControlEvents m_Events{*this};
    CControlPersistence m_Persistence{*this};
    CControlStorage m_Storage{*this};
    CControlView m_View{*this};

    IID m_iidDispatch{};
    IID m_iidEvents{};
    com_ptr<ITypeLib> m_pTypeLib;
    SIZEL m_Extent{10583, 3969}; // hundredths of a millimetre: 400 by 150 pixels at 96 dpi
    bool m_bInitialized = false;
    bool m_bModified = false;
    bool m_bWindingDown = false; // the last reference is gone
    int m_nHostDepth = 0;
};
