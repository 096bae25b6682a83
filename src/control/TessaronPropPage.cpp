#include "control/TessaronPropPage.h"

#include "res/Resource.h"

CTessaronPropPage::CTessaronPropPage() : COlePropertyPage(IDD_PROPPAGE, IDS_TESSARON_PPG_CAPTION)
{
    LOG_DEBUG("CTessaronPropPage::CTessaronPropPage() | ");
}

HRESULT CTessaronPropPage::CTessaronPropPageFactory::OnCreateObject(IUnknown* outer, REFIID iid, void** out)
{
    return outer ? CLASS_E_NOAGGREGATION : make_com<CTessaronPropPage>()->QueryInterface(iid, out);
}

bool CTessaronPropPage::CTessaronPropPageFactory::UpdateRegistry(bool bRegister)
{
    LOG_DEBUG("CTessaronPropPage::CTessaronPropPageFactory::UpdateRegistry() | ");
    return bRegister ? RegisterServerClass(IDS_TESSARON_PPG) : UnregisterServerClass();
}
