// The table behind a control's IDispatch. Argument types come from the member functions' signatures.
#pragma once

#include "framework/DispatchArgument.h"

#include <span>
#include <tuple>

class COleControl;

/// A member function that can be called with variants.
struct DispatchFunction {
    /// `arguments` are in parameter order. When one cannot be converted, `failed` becomes its position.
    using Thunk = HRESULT(COleControl& control, std::span<VARIANT* const> arguments, VARIANT& result,
                          std::size_t& failed);

    Thunk* call = nullptr;
    std::size_t parameters = 0;
};

struct DispatchEntry {
    DISPID id;
    const wchar_t* name;
    DispatchFunction function; // the method, or the property's get operation
    DispatchFunction setter;   // properties only
};

template <auto kFunction, class Result, class Control, class... Parameters>
constexpr DispatchFunction MakeDispatchFunction(Result (Control::*)(Parameters...))
{
    const auto thunk = [](COleControl& control, std::span<VARIANT* const> arguments, VARIANT& result,
                          std::size_t& failed) {
        const auto convertAndCall = [&](CDispatchArgument<Parameters>&... each) {
            HRESULT status = S_OK;
            failed = 0;
            if (!((SUCCEEDED(status = each.Take(*arguments[failed])) && ++failed) && ...))
                return status;

            auto& self = static_cast<Control&>(control);
            if constexpr (std::is_void_v<Result>)
                (self.*kFunction)(each.Get()...);
            else
                result = ToVariant((self.*kFunction)(each.Get()...));
            return S_OK;
        };
        std::tuple<CDispatchArgument<Parameters>...> converted;
        return std::apply(convertAndCall, converted);
    };
    return {thunk, sizeof...(Parameters)};
}

template <auto kFunction>
constexpr DispatchEntry Method(DISPID id, const wchar_t* name)
{
    return {id, name, MakeDispatchFunction<kFunction>(kFunction), {}};
}

template <auto kGet, auto kSet>
constexpr DispatchEntry Property(DISPID id, const wchar_t* name)
{
    return {id, name, MakeDispatchFunction<kGet>(kGet), MakeDispatchFunction<kSet>(kSet)};
}
