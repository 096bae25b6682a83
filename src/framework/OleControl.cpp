/*
 * Gives a control its COM identity and lifetime, and looks after its type library, property reset
 * and modal windows. Publish() hands a new control over to reference counting through
 * `m_InnerUnknown`; from then on the QueryInterface() of that object finds interfaces with
 * FindPart(), and its last Release() winds the control down and deletes it. The interfaces are
 * spread over member objects such as `m_Automation` and `m_Embedding`, and FindPart() is where an
 * interface gets its object.
 */
#include "framework/OleControl.h"

#include "framework/ControlModule.h"

namespace {

// A handler that answers each event with a call that fires it again would otherwise exhaust the stack.
constexpr int kMaxHostDepth = 8;

INT_PTR CALLBACK CloseOnAnyButton(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        return EndDialog(dialog, LOWORD(wParam));
    return message == WM_INITDIALOG;
}

} // namespace

HRESULT COleControl::Publish(std::unique_ptr<COleControl> control, IUnknown* outer, REFIID iid, void** out)
{
    if (outer)
        control->m_pControllingUnknown = outer;
    IUnknown& inner = control.release()->m_InnerUnknown;
    // Dropped after the query: a successful one has added the caller's reference, while after a
    // failed one this release destroys the control.
    const scope_exit dropMakersReference([&] { inner.Release(); });
    return inner.QueryInterface(iid, out);
}

STDMETHODIMP COleControl::CInnerUnknown::QueryInterface(REFIID iid, void** out)
{
    // IUnknown is this object itself and not a part, since an outer object needs the one whose
    // count is the control's own.
    IUnknown* part = iid == IID_IUnknown ? this : m_Control.FindPart(iid);
    const HRESULT result = com_share(out, part);
    return part || FAILED(result) ? result : E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleControl::CInnerUnknown::Release()
{
    if (const ULONG left = --m_nReferences)
        return left;

    // From here on the host is not called, and the references that the control takes on itself while it
    // winds down neither reach a dying outer object nor start a second destruction.
    m_nReferences = 1;
    m_Control.m_pControllingUnknown = this;
    m_Control.m_bWindingDown = true;
    m_Control.Destroy();
    // This object is a member of the control and goes with it, so nothing of it may be used
    // afterwards.
    delete &m_Control;
    return 0;
}

IUnknown* COleControl::FindPart(REFIID iid)
{
    // The caller will use the pointer as the interface it asked for, so the cast has to pick the
    // matching base. A shared base such as IOleWindow goes through one of the interfaces derived
    // from it. No reference is added here.
    const std::pair<const IID&, IUnknown*> parts[] = {
        {IID_IDispatch, static_cast<IDispatch*>(&m_Automation)},
        {m_iidDispatch, static_cast<IDispatch*>(&m_Automation)},
        {IID_IProvideClassInfo, static_cast<IProvideClassInfo*>(&m_Automation)},
        {IID_IProvideClassInfo2, static_cast<IProvideClassInfo2*>(&m_Automation)},
        {IID_ISpecifyPropertyPages, static_cast<ISpecifyPropertyPages*>(&m_Automation)},
        {IID_IOleObject, static_cast<IOleObject*>(&m_Embedding)},
        {IID_IOleWindow, static_cast<IOleInPlaceObject*>(&m_Embedding)},
        {IID_IOleInPlaceObject, static_cast<IOleInPlaceObject*>(&m_Embedding)},
        {IID_IOleInPlaceActiveObject, static_cast<IOleInPlaceActiveObject*>(&m_Embedding)},
        {IID_IOleControl, static_cast<IOleControl*>(&m_Embedding)},
        {IID_IConnectionPointContainer, &m_Events},
        {IID_IPersist, static_cast<IPersistStreamInit*>(&m_Persistence)},
        {IID_IPersistStreamInit, static_cast<IPersistStreamInit*>(&m_Persistence)},
        {IID_IPersistStream, static_cast<IPersistStream*>(&m_Persistence)},
        {IID_IPersistMemory, static_cast<IPersistMemory*>(&m_Persistence)},
        {IID_IPersistStorage, &m_Storage},
        {IID_IPersistPropertyBag, static_cast<IPersistPropertyBag*>(&m_Persistence)},
        {IID_IViewObject, &m_View},
        {IID_IViewObject2, &m_View},
    };
    for (const auto& [partIid, part] : parts) {
        if (partIid == iid)
            return part;
    }
    return nullptr;
}

ITypeLib* COleControl::GetTypeLib()
{
    if (!m_pTypeLib)
        m_pTypeLib = LoadModuleTypeLib();
    return m_pTypeLib.Get();
}

void COleControl::InitializeIIDs(REFIID dispatch, REFIID events)
{
    m_iidDispatch = dispatch;
    m_iidEvents = events;
}

void COleControl::DoPropExchange(CPropExchange& exchange)
{
    // A reset leaves the size alone: the container may have set it already.
    exchange.Exchange(L"_ExtentX", VT_I4, m_Extent.cx, m_Extent.cx);
    exchange.Exchange(L"_ExtentY", VT_I4, m_Extent.cy, m_Extent.cy);
}

void COleControl::OnResetState()
{
    CResetPropExchange exchange;
    DoPropExchange(exchange);
}

void COleControl::EnsureInitialized()
{
    // The flag is set before the reset, so a call that comes back here from OnResetState() returns
    // at once.
    if (!std::exchange(m_bInitialized, true))
        OnResetState();
}

bool COleControl::MayNestDeeper() const
{
    // Depth 7 still allows one more level, depth 8 refuses it. The counter is read here and not
    // changed.
    if (m_nHostDepth < kMaxHostDepth)
        return true;
    LOG_WARN("COleControl::CallHost() | event handlers nest %d deep, an event is left out", m_nHostDepth);
    return false;
}

void COleControl::InvalidateControl(bool bErase)
{
    // Without a window the call must be left out: InvalidateRect() with a null handle would
    // repaint all windows.
    if (const HWND window = GetSafeHwnd())
        InvalidateRect(window, nullptr, bErase);
}

void COleControl::ShowMessageBox(const wchar_t* text)
{
    // A named local, so that what GoModal() returns lasts until the box is closed.
    const auto modal = m_Embedding.GoModal();
    MessageBoxW(GetAncestor(GetSafeHwnd(), GA_ROOT), text, LoadResourceText(GetUserTypeNameID()).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void COleControl::ShowDialog(UINT templateId)
{
    const auto modal = m_Embedding.GoModal();
    // The top-level window is the owner, so that the host's whole frame is disabled meanwhile and
    // not just the control.
    DialogBoxParamW(GetModuleInstance(), MAKEINTRESOURCEW(templateId), GetAncestor(GetSafeHwnd(), GA_ROOT),
                    CloseOnAnyButton, 0);
}
