// The control's one property page. No property is bound to it.
#pragma once

#include "control/Identity.h"
#include "framework/ObjectFactory.h"
#include "framework/PropertyPage.h"

class CTessaronPropPage : public COlePropertyPage {
public:
    class CTessaronPropPageFactory : public COleObjectFactory {
    public:
        CTessaronPropPageFactory() : COleObjectFactory(GetClassID(), L"TESSARON.TessaronPropPage.1") {}

    private:
        HRESULT OnCreateObject(IUnknown* outer, REFIID iid, void** out) override;
        bool UpdateRegistry(bool bRegister) override;
    };

    CTessaronPropPage();

    static constexpr CLSID GetClassID() { return CLSID_TessaronPropPage; }
};
