#include "framework/ControlEmbedding.h"

#include "framework/ControlModule.h"
#include "framework/Enumerator.h"
#include "framework/OleControl.h"

namespace {

struct PropertiesVerb {
    OLEVERB HandOut() const
    {
        return {OLEIVERB_PROPERTIES, com_copy_text(L"&Properties..."), 0, OLEVERBATTRIB_ONCONTAINERMENU};
    }
};

} // namespace

STDMETHODIMP CControlEmbedding::SetClientSite(IOleClientSite* site)
{
    return Guarded("IOleObject::SetClientSite()", [&] {
        if (site != m_pClientSite.Get())
            InPlaceDeactivate();
        m_pClientSite = site;
        return S_OK;
    });
}

STDMETHODIMP CControlEmbedding::GetClientSite(IOleClientSite** site)
{
    return com_share(site, m_pClientSite.Get());
}

STDMETHODIMP CControlEmbedding::Close(DWORD saveOption)
{
    return Guarded("IOleObject::Close()", [&] {
        InPlaceDeactivate();
        if (const auto site = m_pClientSite; site && m_Owner.m_bModified && saveOption != OLECLOSE_NOSAVE)
            site->SaveObject();
        if (m_pAdviseHolder)
            m_pAdviseHolder->SendOnClose();
        return S_OK;
    });
}

STDMETHODIMP CControlEmbedding::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT)
{
    return Guarded("IOleObject::DoVerb()", [&] {
        switch (verb) {
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_SHOW:
            return InPlaceActivate();
        case OLEIVERB_PRIMARY:
        case OLEIVERB_UIACTIVATE: {
            const HRESULT result = InPlaceActivate();
            return FAILED(result) ? result : UIActivate();
        }
        case OLEIVERB_HIDE:
            UIDeactivate();
            ShowWindow(m_Owner.GetSafeHwnd(), SW_HIDE);
            return S_OK;
        case OLEIVERB_PROPERTIES:
            return ShowProperties(parent);
        default:
            return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
        }
    });
}

HRESULT CControlEmbedding::ShowProperties(HWND parent)
{
    if (const auto site = com_query<IOleControlSite>(m_pClientSite.Get())) {
        if (SUCCEEDED(site->ShowPropertyFrame()))
            return S_OK;
    }

    const std::span<const CLSID> pages = m_Owner.GetPropPageIDs();
    IUnknown* object = m_Owner.GetControllingUnknown();
    const auto modal = GoModal();
    return OleCreatePropertyFrame(parent, 0, 0, LoadResourceText(m_Owner.GetUserTypeNameID()).c_str(), 1,
                                  &object, pages.size(), const_cast<CLSID*>(pages.data()),
                                  LOCALE_USER_DEFAULT, 0, nullptr);
}

STDMETHODIMP CControlEmbedding::EnumVerbs(IEnumOLEVERB** verbs)
{
    return com_guard("IOleObject::EnumVerbs()", [&] {
        return CEnumerator<IEnumOLEVERB, OLEVERB, PropertiesVerb>::Create(verbs, {PropertiesVerb{}});
    });
}

STDMETHODIMP CControlEmbedding::GetUserClassID(CLSID* classId)
{
    return com_answer(classId, m_Owner.GetClassID());
}

STDMETHODIMP CControlEmbedding::GetUserType(DWORD, LPOLESTR* name)
{
    if (!name)
        return E_POINTER;
    return com_guard("IOleObject::GetUserType()", [&] {
        *name = com_copy_text(LoadResourceText(m_Owner.GetUserTypeNameID()));
        return *name ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP CControlEmbedding::SetExtent(DWORD aspect, SIZEL* size)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!size)
        return E_POINTER;
    if (size->cx == m_Owner.m_Extent.cx && size->cy == m_Owner.m_Extent.cy)
        return S_OK;

    return Guarded("IOleObject::SetExtent()", [&] {
        m_Owner.m_Extent = *size;
        m_Owner.SetModifiedFlag();
        RequestWindowOfExtent();
        m_Owner.m_View.NotifyViewChange();
        return S_OK;
    });
}

STDMETHODIMP CControlEmbedding::GetExtent(DWORD aspect, SIZEL* size)
{
    return aspect == DVASPECT_CONTENT ? com_answer(size, m_Owner.m_Extent) : DV_E_DVASPECT;
}

STDMETHODIMP CControlEmbedding::Advise(IAdviseSink* sink, DWORD* cookie)
{
    if (!m_pAdviseHolder && FAILED(CreateOleAdviseHolder(m_pAdviseHolder.GetAddressOf())))
        return E_OUTOFMEMORY;
    return m_pAdviseHolder->Advise(sink, cookie);
}

STDMETHODIMP CControlEmbedding::Unadvise(DWORD cookie)
{
    return m_pAdviseHolder ? m_pAdviseHolder->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP CControlEmbedding::EnumAdvise(IEnumSTATDATA** connections)
{
    return m_pAdviseHolder ? m_pAdviseHolder->EnumAdvise(connections) : com_answer(connections, nullptr);
}

STDMETHODIMP CControlEmbedding::GetMiscStatus(DWORD, DWORD* status)
{
    return com_answer(status, m_Owner.GetMiscStatus());
}

STDMETHODIMP CControlEmbedding::GetControlInfo(CONTROLINFO* info)
{
    return com_answer(info, CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0});
}

STDMETHODIMP CControlEmbedding::FreezeEvents(BOOL freeze)
{
    m_nFreezeCount = std::max(0, m_nFreezeCount + (freeze ? 1 : -1));
    return S_OK;
}
