#include "control/Cathelp.h"

#include "framework/Com.h"

namespace {

template <class Action>
HRESULT WithCategoryManager(Action action)
{
    com_ptr<ICatRegister> manager;
    const HRESULT result = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_PPV_ARGS(manager.GetAddressOf()));
    return FAILED(result) ? result : action(*manager.Get());
}

} // namespace

HRESULT CreateComponentCategory(CATID category, std::wstring_view description)
{
    LOG_DEBUG("::CreateComponentCategory() | ");
    CATEGORYINFO info{category, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), {}};
    description.copy(info.szDescription, std::size(info.szDescription) - 1);
    return WithCategoryManager([&](ICatRegister& manager) { return manager.RegisterCategories(1, &info); });
}

HRESULT RegisterCLSIDInCategory(REFCLSID classId, CATID category)
{
    return WithCategoryManager(
        [&](ICatRegister& manager) { return manager.RegisterClassImplCategories(classId, 1, &category); });
}

HRESULT UnRegisterCLSIDInCategory(REFCLSID classId, CATID category)
{
    return WithCategoryManager(
        [&](ICatRegister& manager) { return manager.UnRegisterClassImplCategories(classId, 1, &category); });
}
