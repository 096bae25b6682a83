#include "framework/PropertyPage.h"

#include "framework/ControlModule.h"
#include "framework/Gdi.h"

namespace {

INT_PTR CALLBACK LeaveToSystem(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

COlePropertyPage::unique_window COlePropertyPage::CreatePage(HWND parent) const
{
    return unique_window(
        CreateDialogParamW(GetModuleInstance(), MAKEINTRESOURCEW(m_nTemplateId), parent, LeaveToSystem, 0));
}

STDMETHODIMP COlePropertyPage::SetPageSite(IPropertyPageSite* site)
{
    m_pSite = site;
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (m_hDialog)
        return E_UNEXPECTED;
    m_hDialog = CreatePage(parent);
    if (!m_hDialog)
        return E_FAIL;
    return com_guard("IPropertyPage::Activate()", [&] {
        DoDataExchange(false);
        return Move(rect);
    });
}

STDMETHODIMP COlePropertyPage::Deactivate()
{
    m_hDialog.reset();
    return S_OK;
}

STDMETHODIMP COlePropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_POINTER;
    return com_guard("IPropertyPage::GetPageInfo()", [&] {
        // The template's size in pixels depends on its font, so a page is made to be measured.
        RECT rect{};
        GetWindowRect(CreatePage(HWND_MESSAGE).get(), &rect);
        const LPOLESTR caption = com_copy_text(LoadResourceText(m_nCaptionId));
        *info = {sizeof *info, caption, {Width(rect), Height(rect)}, nullptr, nullptr, 0};
        return caption ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP COlePropertyPage::Show(UINT command)
{
    if (!m_hDialog)
        return E_UNEXPECTED;
    ShowWindow(m_hDialog.get(), command);
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Move(LPCRECT rect)
{
    if (!rect)
        return E_POINTER;
    const bool moved = MoveWindow(m_hDialog.get(), rect->left, rect->top, Width(*rect), Height(*rect), TRUE);
    return moved ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP COlePropertyPage::Apply()
{
    return com_guard("IPropertyPage::Apply()", [&] {
        DoDataExchange(true);
        return S_OK;
    });
}

STDMETHODIMP COlePropertyPage::TranslateAccelerator(MSG* message)
{
    return m_pSite && m_pSite->TranslateAccelerator(message) == S_OK ? S_OK : S_FALSE;
}

void COlePropertyPage::DoDataExchange(bool bSave)
{
    if (bSave && m_pSite)
        m_pSite->OnStatusChange(PROPPAGESTATUS_CLEAN);
}
