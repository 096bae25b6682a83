#include "framework/DispatchArgument.h"

#include "util/WideText.h"

namespace {

template <class Value>
VARIANT MakeVariant(VARTYPE type, Value VARIANT::*field, Value value)
{
    VARIANT variant{};
    variant.vt = type;
    variant.*field = value;
    return variant;
}

} // namespace

HRESULT CDispatchArgument<OLE_COLOR>::Take(VARIANT& argument)
{
    const HRESULT result = VariantChangeType(&m_Value, &argument, 0, VT_I4);
    return result == DISP_E_OVERFLOW ? VariantChangeType(&m_Value, &argument, 0, VT_UI4) : result;
}

HRESULT CDispatchArgument<const char*>::Take(VARIANT& argument)
{
    unique_variant text;
    const HRESULT result = VariantChangeType(&text, &argument, 0, VT_BSTR);
    if (SUCCEEDED(result) && text.bstrVal)
        m_strValue = wide_to_ansi(text.bstrVal);
    return result;
}

CDispatchArgument<long*>::~CDispatchArgument()
{
    if (m_pVariable && m_lCopy != m_lTaken && SUCCEEDED(VariantClear(m_pVariable)))
        *m_pVariable = ToVariant(m_lCopy);
}

HRESULT CDispatchArgument<long*>::Take(VARIANT& argument)
{
    if (argument.vt == (VT_BYREF | VT_I4) || (argument.vt == (VT_BYREF | VT_VARIANT) && !argument.pvarVal)) {
        m_pValue = argument.plVal;
        return S_OK;
    }
    if (argument.vt != (VT_BYREF | VT_VARIANT))
        return DISP_E_TYPEMISMATCH;
    if (argument.pvarVal->vt == (VT_BYREF | VT_I4))
        return Take(*argument.pvarVal);

    CDispatchArgument<long> number;
    if (const HRESULT result = number.Take(*argument.pvarVal); FAILED(result))
        return result;
    m_lCopy = m_lTaken = number.Get();
    m_pValue = &m_lCopy;
    m_pVariable = argument.pvarVal;
    return S_OK;
}

HRESULT CDispatchArgument<VARIANT*>::Take(VARIANT& argument)
{
    m_pValue = argument.vt == (VT_BYREF | VT_VARIANT) ? argument.pvarVal : &argument;
    return S_OK;
}

VARIANT ToVariant(short value)
{
    return MakeVariant(VT_I2, &VARIANT::iVal, value);
}

VARIANT ToVariant(long value)
{
    return MakeVariant(VT_I4, &VARIANT::lVal, value);
}

VARIANT ToVariant(OLE_COLOR value)
{
    return ToVariant(static_cast<long>(value));
}

VARIANT ToVariant(float value)
{
    return MakeVariant(VT_R4, &VARIANT::fltVal, value);
}

VARIANT ToVariant(BSTR value)
{
    return MakeVariant(VT_BSTR, &VARIANT::bstrVal, value);
}

VARIANT ToVariant(short* value)
{
    return MakeVariant(VT_BYREF | VT_I2, &VARIANT::piVal, value);
}

VARIANT ToVariant(long* value)
{
    return MakeVariant(VT_BYREF | VT_I4, &VARIANT::plVal, value);
}

VARIANT ToVariant(VARIANT* value)
{
    return MakeVariant(VT_BYREF | VT_VARIANT, &VARIANT::pvarVal, value);
}
