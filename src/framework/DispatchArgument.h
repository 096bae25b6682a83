// Turns the VARIANTs of an IDispatch call into the parameter types of a member function, and back.
#pragma once

#include "framework/Com.h"

#include <string>

/// One argument while the call lasts. `Take` answers the HRESULT of the conversion; `Get` the parameter.
template <class Parameter>
class CDispatchArgument;

/// A number or flag, converted by automation's own rules.
template <class Parameter, VARTYPE kType, auto kField>
class CValueArgument {
public:
    HRESULT Take(VARIANT& argument) { return VariantChangeType(&m_Value, &argument, 0, kType); }
    Parameter Get() const { return static_cast<Parameter>(m_Value.*kField); }

private:
    unique_variant m_Value;
};

/// A raw pointer. It comes only from a by-reference argument of one of `kTypes`, so that a number or a
/// script's variable can never become an address.
template <class Pointer, VARTYPE... kTypes>
class CPointerArgument {
public:
    HRESULT Take(VARIANT& argument)
    {
        if (((argument.vt != (VT_BYREF | kTypes)) && ...))
            return DISP_E_TYPEMISMATCH;
        m_pValue = static_cast<Pointer>(argument.byref);
        return S_OK;
    }
    Pointer Get() const { return m_pValue; }

private:
    Pointer m_pValue = nullptr;
};

template <>
class CDispatchArgument<long> : public CValueArgument<long, VT_I4, &VARIANT::lVal> {};
template <>
class CDispatchArgument<unsigned short> : public CValueArgument<unsigned short, VT_UI2, &VARIANT::uiVal> {};
template <>
class CDispatchArgument<float> : public CValueArgument<float, VT_R4, &VARIANT::fltVal> {};
template <>
class CDispatchArgument<bool> : public CValueArgument<bool, VT_BOOL, &VARIANT::boolVal> {};

template <>
class CDispatchArgument<short*> : public CPointerArgument<short*, VT_I2> {};
template <>
class CDispatchArgument<char*> : public CPointerArgument<char*, VT_I1, VT_UI1> {};
template <>
class CDispatchArgument<UINT*> : public CPointerArgument<UINT*, VT_UINT, VT_UI4, VT_I4> {};

/// Hosts pass a colour signed or unsigned.
template <>
class CDispatchArgument<OLE_COLOR> {
public:
    HRESULT Take(VARIANT& argument);
    OLE_COLOR Get() const { return m_Value.ulVal; }

private:
    unique_variant m_Value;
};

/// Text in the ANSI code page.
template <>
class CDispatchArgument<const char*> {
public:
    HRESULT Take(VARIANT& argument);
    const char* Get() const { return m_strValue.c_str(); }

private:
    std::string m_strValue;
};

/// A long by reference, or a script's variable, which receives a changed value when the call ends.
template <>
class CDispatchArgument<long*> {
public:
    ~CDispatchArgument();
    HRESULT Take(VARIANT& argument);
    long* Get() const { return m_pValue; }

private:
    long* m_pValue = nullptr;
    VARIANT* m_pVariable = nullptr;
    long m_lCopy = 0;
    long m_lTaken = 0;
};

/// The variant that a by-reference argument points to, else the argument itself.
template <>
class CDispatchArgument<VARIANT*> {
public:
    HRESULT Take(VARIANT& argument);
    VARIANT* Get() const { return m_pValue; }

private:
    VARIANT* m_pValue = nullptr;
};

/// A result, or an argument of an event. Only the variant of a BSTR owns anything: it takes the string over.
VARIANT ToVariant(short value);
VARIANT ToVariant(long value);
VARIANT ToVariant(OLE_COLOR value);
VARIANT ToVariant(float value);
VARIANT ToVariant(BSTR value);
VARIANT ToVariant(short* value);
VARIANT ToVariant(long* value);
VARIANT ToVariant(VARIANT* value);
