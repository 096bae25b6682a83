// The side of a control that scripts and designers talk to: calls by name, type information, property pages.
#pragma once

#include "framework/Com.h"

class COleControl;

class CControlAutomation
    : public CComPart<COleControl, IDispatch, IProvideClassInfo2, ISpecifyPropertyPages> {
public:
    using CComPart::CComPart;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO*, UINT* badArgument) override;

    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

    STDMETHODIMP GetPages(CAUUID* pages) override;

private:
    HRESULT GetTypeInfoOf(REFGUID guid, ITypeInfo** info);
};
