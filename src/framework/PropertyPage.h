// A page of a control's property sheet, made from a dialog template.
#pragma once

#include "framework/Com.h"

class COlePropertyPage : public CComObject<IPropertyPage> {
public:
    COlePropertyPage(UINT templateId, UINT captionId) : m_nTemplateId(templateId), m_nCaptionId(captionId) {}

    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG, IUnknown**) override { return S_OK; }
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rect) override;
    STDMETHODIMP IsPageDirty() override { return S_FALSE; }
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG* message) override;

protected:
    /// Runs when the page appears and, with `bSave`, when it is applied.
    virtual void DoDataExchange(bool bSave);

private:
    using unique_window = unique_handle<HWND, DestroyWindow>;

    unique_window CreatePage(HWND parent) const;

    UINT m_nTemplateId;
    UINT m_nCaptionId;
    com_ptr<IPropertyPageSite> m_pSite;
    unique_window m_hDialog;
};
