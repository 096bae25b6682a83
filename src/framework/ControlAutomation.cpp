#include "framework/ControlAutomation.h"

#include "framework/OleControl.h"

#include <algorithm>
#include <vector>

namespace {

const DispatchFunction* FindFunction(std::span<const DispatchEntry> map, DISPID id, WORD flags)
{
    const auto entry = std::ranges::find(map, id, &DispatchEntry::id);
    if (entry == map.end())
        return nullptr;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        return entry->setter.call ? &entry->setter : nullptr;
    return flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET) ? &entry->function : nullptr;
}

/// The arguments in parameter order; null for a parameter that none of them names.
std::vector<VARIANT*> OrderArguments(const DISPPARAMS& parameters)
{
    std::vector<VARIANT*> ordered(parameters.cArgs);
    for (UINT i = 0; i < parameters.cArgs; ++i) {
        const bool byName =
            i < parameters.cNamedArgs && parameters.rgdispidNamedArgs[i] != DISPID_PROPERTYPUT;
        const UINT position = byName ? parameters.rgdispidNamedArgs[i] : parameters.cArgs - 1 - i;
        if (position < ordered.size())
            ordered[position] = &parameters.rgvarg[i];
    }
    return ordered;
}

} // namespace

STDMETHODIMP CControlAutomation::GetTypeInfoCount(UINT* count)
{
    return com_answer(count, m_Owner.GetTypeInfoCount());
}

STDMETHODIMP CControlAutomation::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return index == 0 ? GetTypeInfoOf(m_Owner.m_iidDispatch, info) : DISP_E_BADINDEX;
}

STDMETHODIMP CControlAutomation::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0 || !names[0])
        return E_INVALIDARG;

    if (count == 1) {
        for (const DispatchEntry& entry : m_Owner.GetDispatchMap()) {
            if (CompareStringOrdinal(entry.name, -1, names[0], -1, TRUE) == CSTR_EQUAL)
                return com_answer(ids, entry.id);
        }
    }

    // The type library also knows the parameters' names, and may call a member differently.
    std::fill_n(ids, count, DISPID_UNKNOWN);
    com_ptr<ITypeInfo> info;
    if (FAILED(GetTypeInfoOf(m_Owner.m_iidDispatch, info.GetAddressOf())))
        return DISP_E_UNKNOWNNAME;
    return info->GetIDsOfNames(names, count, ids);
}

STDMETHODIMP CControlAutomation::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters,
                                        VARIANT* result, EXCEPINFO*, UINT* badArgument)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!parameters || (parameters->cArgs && !parameters->rgvarg) ||
        (parameters->cNamedArgs && !parameters->rgdispidNamedArgs))
        return E_INVALIDARG;
    const DispatchFunction* function = FindFunction(m_Owner.GetDispatchMap(), id, flags);
    if (!function)
        return DISP_E_MEMBERNOTFOUND;
    if (parameters->cArgs != function->parameters)
        return DISP_E_BADPARAMCOUNT;

    return Guarded("IDispatch::Invoke()", [&] {
        const std::vector<VARIANT*> arguments = OrderArguments(*parameters);
        if (std::ranges::count(arguments, nullptr) != 0)
            return DISP_E_PARAMNOTFOUND;

        m_Owner.EnsureInitialized();
        unique_variant answer;
        std::size_t failed = 0;
        const HRESULT status = function->call(m_Owner, arguments, answer, failed);
        if (FAILED(status) && badArgument)
            *badArgument = arguments[failed] - parameters->rgvarg;
        if (SUCCEEDED(status) && result)
            *result = std::exchange<VARIANT>(answer, {});
        return status;
    });
}

STDMETHODIMP CControlAutomation::GetClassInfo(ITypeInfo** info)
{
    return GetTypeInfoOf(m_Owner.GetClassID(), info);
}

STDMETHODIMP CControlAutomation::GetGUID(DWORD kind, GUID* guid)
{
    return kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID ? com_answer(guid, m_Owner.m_iidEvents) : E_INVALIDARG;
}

STDMETHODIMP CControlAutomation::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    const std::span<const CLSID> ids = m_Owner.GetPropPageIDs();
    *pages = {0, static_cast<GUID*>(CoTaskMemAlloc(ids.size_bytes()))};
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->cElems = ids.size();
    std::ranges::copy(ids, pages->pElems);
    return S_OK;
}

HRESULT CControlAutomation::GetTypeInfoOf(REFGUID guid, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return com_guard("GetTypeInfo()", [&] {
        ITypeLib* library = m_Owner.GetTypeLib();
        return library ? library->GetTypeInfoOfGuid(guid, info) : TYPE_E_CANTLOADLIBRARY;
    });
}
