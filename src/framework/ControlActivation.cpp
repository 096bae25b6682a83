// In-place activation. Any call to the site may call back and deactivate, so sites are held in locals.
#include "framework/ControlEmbedding.h"

#include "framework/OleControl.h"
#include "util/Saturate.h"

namespace {

constexpr int kHimetricPerInch = 2540;

} // namespace

HRESULT CControlEmbedding::InPlaceActivate()
{
    m_Owner.EnsureInitialized();
    const com_ptr<IOleClientSite> client = m_pClientSite;
    const auto site = com_query<IOleInPlaceSite>(client.Get());
    if (!site)
        return E_UNEXPECTED;

    if (!m_pInPlaceSite) {
        if (site->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        m_pInPlaceSite = site;
        site->OnInPlaceActivate();
    }

    HWND parent = nullptr;
    RECT position{};
    RECT clip{};
    OLEINPLACEFRAMEINFO frameInfo{sizeof frameInfo, FALSE, nullptr, nullptr, 0};
    const bool placed =
        SUCCEEDED(site->GetWindow(&parent)) &&
        SUCCEEDED(site->GetWindowContext(m_pFrame.ReleaseAndGetAddressOf(),
                                         m_pDocument.ReleaseAndGetAddressOf(), &position, &clip, &frameInfo));
    constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    if (!placed || !(m_Owner.GetSafeHwnd() || m_Owner.Create(parent, kStyle, position))) {
        InPlaceDeactivate();
        return E_FAIL;
    }

    SetObjectRects(&position, &clip);
    ShowWindow(m_Owner.GetSafeHwnd(), SW_SHOWNA);
    client->ShowObject();
    return S_OK;
}

HRESULT CControlEmbedding::UIActivate()
{
    const com_ptr<IOleInPlaceSite> site = m_pInPlaceSite;
    if (!site)
        return E_UNEXPECTED;
    if (!std::exchange(m_bUIActive, true)) {
        site->OnUIActivate();
        if (!m_bUIActive)
            return E_FAIL; // the frame must not be left holding a control that is no longer active
        AnnounceActiveObject(this);
    }
    if (const HWND window = m_Owner.GetSafeHwnd(); window && GetFocus() != window)
        SetFocus(window);
    return S_OK;
}

void CControlEmbedding::AnnounceActiveObject(IOleInPlaceActiveObject* object)
{
    for (const com_ptr<IOleInPlaceUIWindow>& window : {com_ptr<IOleInPlaceUIWindow>(m_pFrame), m_pDocument}) {
        if (!window)
            continue;
        window->SetActiveObject(object, nullptr);
        if (object)
            window->SetBorderSpace(nullptr);
    }
}

STDMETHODIMP CControlEmbedding::UIDeactivate()
{
    return Guarded("IOleInPlaceObject::UIDeactivate()", [&] {
        if (const auto site = m_pInPlaceSite; std::exchange(m_bUIActive, false) && site) {
            AnnounceActiveObject(nullptr);
            site->OnUIDeactivate(FALSE);
        }
        return S_OK;
    });
}

STDMETHODIMP CControlEmbedding::InPlaceDeactivate()
{
    return Guarded("IOleInPlaceObject::InPlaceDeactivate()", [&] {
        UIDeactivate();
        const com_ptr<IOleInPlaceSite> site = std::exchange(m_pInPlaceSite, nullptr);
        m_Owner.Destroy();
        m_pFrame.Reset();
        m_pDocument.Reset();
        if (site)
            site->OnInPlaceDeactivate();
        return S_OK;
    });
}

STDMETHODIMP CControlEmbedding::GetWindow(HWND* window)
{
    const HRESULT result = com_answer(window, m_Owner.GetSafeHwnd());
    return m_Owner.GetSafeHwnd() || FAILED(result) ? result : E_FAIL;
}

STDMETHODIMP CControlEmbedding::SetObjectRects(LPCRECT position, LPCRECT clip)
{
    if (!position)
        return E_POINTER;
    m_rcPosition = *position;
    const HWND window = m_Owner.GetSafeHwnd();
    if (!window)
        return S_OK;

    // The window keeps its whole size and shows only what the container has room for.
    HRGN region = nullptr;
    if (RECT shown; clip && IntersectRect(&shown, position, clip) && !EqualRect(&shown, position)) {
        OffsetRect(&shown, -position->left, -position->top);
        region = CreateRectRgnIndirect(&shown);
    }
    SetWindowRgn(window, region, TRUE); // takes the region over
    SetWindowPos(window, nullptr, position->left, position->top, Width(*position), Height(*position),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

void CControlEmbedding::RequestWindowOfExtent()
{
    const com_ptr<IOleInPlaceSite> site = m_pInPlaceSite;
    if (!site)
        return;
    const CClientDC screen(m_Owner.GetSafeHwnd());
    const auto farEdge = [&](long nearEdge, long himetric, int resolution) {
        const int pixels = MulDiv(himetric, GetDeviceCaps(screen.GetSafeHdc(), resolution), kHimetricPerInch);
        return saturate(static_cast<long long>(nearEdge) + pixels);
    };
    RECT wanted = m_rcPosition;
    wanted.right = farEdge(wanted.left, m_Owner.m_Extent.cx, LOGPIXELSX);
    wanted.bottom = farEdge(wanted.top, m_Owner.m_Extent.cy, LOGPIXELSY);
    if (!EqualRect(&wanted, &m_rcPosition))
        site->OnPosRectChange(&wanted);
}

// The control has no accelerators of its own; the site's include the Tab key.
STDMETHODIMP CControlEmbedding::TranslateAccelerator(LPMSG message)
{
    const auto site = com_query<IOleControlSite>(m_pClientSite.Get());
    if (!site || !message)
        return S_FALSE;
    return site->TranslateAccelerator(message, COleControl::GetShiftState()) == S_OK ? S_OK : S_FALSE;
}

void CControlEmbedding::OnFocusChanged(bool bFocused)
{
    if (bFocused)
        UIActivate();
    if (const auto site = com_query<IOleControlSite>(m_pClientSite.Get()))
        site->OnFocus(bFocused);
}

void CControlEmbedding::EnableContainerModeless(bool bEnable)
{
    if (const com_ptr<IOleInPlaceFrame> frame = m_pFrame)
        frame->EnableModeless(bEnable);
}
