#include "framework/ControlView.h"

#include "framework/OleControl.h"

#include <algorithm>

namespace {

/// GDI's coordinates have 28 bits. Stretching to a rectangle beyond them can fault inside the system.
bool FitsGdi(const RECTL& rect)
{
    constexpr long kLimit = 1 << 27;
    const auto [least, most] = std::minmax({rect.left, rect.top, rect.right, rect.bottom});
    return least >= -kLimit && most < kLimit;
}

} // namespace

STDMETHODIMP CControlView::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC target, LPCRECTL bounds,
                                LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!target || !bounds)
        return E_INVALIDARG;
    if (!FitsGdi(*bounds))
        return OLE_E_INVALIDRECT;

    return Guarded("IViewObject::Draw()", [&] {
        m_Owner.EnsureInitialized();
        const int saved = SaveDC(target);
        const scope_exit restore([&] { RestoreDC(target, saved); });

        const RECT area{bounds->left, bounds->top, bounds->right, bounds->bottom};
        if (m_Owner.GetSafeHwnd()) {
            DrawWindowScaled(target, area);
        } else {
            CDC dc(target);
            m_Owner.OnDrawInactive(dc, area);
        }
        return S_OK;
    });
}

// The control is laid out for its window, so it is drawn at that size and stretched.
void CControlView::DrawWindowScaled(HDC target, const RECT& bounds)
{
    const RECT client = m_Owner.GetClientRect();
    const CClientDC screen(m_Owner.GetSafeHwnd());
    // It starts as a copy of the window, since a paint may leave that as it is.
    CBmpDC picture;
    if (!picture.Create(screen, client.right, client.bottom, true))
        return;
    m_Owner.OnDraw(picture, client, client);
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, bounds.left, bounds.top, Width(bounds), Height(bounds), picture.GetSafeHdc(), 0, 0,
               client.right, client.bottom, SRCCOPY);
}

STDMETHODIMP CControlView::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors)
{
    return SUCCEEDED(com_answer(colors, nullptr)) ? S_FALSE : E_POINTER;
}

STDMETHODIMP CControlView::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink)
{
    m_dwAspects = aspects;
    m_dwAdviseFlags = flags;
    m_pSink = sink;
    if (flags & ADVF_PRIMEFIRST)
        NotifyViewChange();
    return S_OK;
}

STDMETHODIMP CControlView::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    // Each of the three is optional.
    com_answer(aspects, m_dwAspects);
    com_answer(flags, m_dwAdviseFlags);
    com_share(sink, m_pSink.Get());
    return S_OK;
}

STDMETHODIMP CControlView::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    return m_Owner.m_Embedding.GetExtent(aspect, size);
}

void CControlView::NotifyViewChange()
{
    const com_ptr<IAdviseSink> sink = m_pSink;
    if (m_dwAdviseFlags & ADVF_ONLYONCE)
        m_pSink.Reset();
    if (sink)
        sink->OnViewChange(DVASPECT_CONTENT, -1);
}
