// The registered control as a host has it: created through COM, called through IDispatch, heard through a
// sink.
#pragma once

#include "control/Identity.h"
#include "framework/DispatchArgument.h"
#include "support/Container.h"
#include "support/Signals.h"

#include <functional>
#include <memory>

/// The Tessaron.ocx beside this program, loaded for good and registered.
HMODULE ControlModule();
/// Calls one of the module's exports that take no argument.
HRESULT CallExport(HMODULE module, const char* name);

/// A host's array of bytes, or of other elements, whose bytes are read.
class HostBytes {
public:
    explicit HostBytes(std::size_t size, VARTYPE type = VT_UI1);
    explicit HostBytes(const Bytes& bytes);
    explicit HostBytes(const Samples& samples) : HostBytes(ToBytes(samples)) {}
    /// With its closing zero.
    explicit HostBytes(const std::string& text)
        : HostBytes(Bytes(text.c_str(), text.c_str() + text.size() + 1))
    {}

    Bytes Read() const;
    std::string Text() const;

    mutable unique_variant variant;
};

Bytes BytesOf(const VARIANT& array);

struct Event {
    DISPID id;
    std::vector<long> numbers = {}; // the arguments that are numbers, in parameter order

    bool operator==(const Event&) const = default;
};
using Events = std::vector<Event>;
void PrintTo(const Event& event, std::ostream* out);

/// Lists the events it gets, and shows each to a handler.
class Sink final : public CComObject<IDispatch> {
public:
    Events events;
    /// `arguments` are in parameter order.
    std::function<void(DISPID id, std::span<VARIANT> arguments)> handler;

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) override;
};

/// A call that fails as a COM call throws. It may be made from a handler, which may also Release().
class Control {
public:
    /// With no site and no window, as a script has it.
    Control();
    /// Embedded and painted once. The wave is 41 pixels narrower.
    Control(int width, int height);
    Control(const Control&) = delete;
    ~Control() { Release(); }

    /// Closes the control and gives up every reference to it.
    void Release();

    /// Calls a method or reads a property.
    template <class... Arguments>
    long operator()(const char* name, const Arguments&... arguments)
    {
        return static_cast<long>(
            Number(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Argument(arguments)...}));
    }
    double Float(const char* name) { return Number(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}); }
    void Put(const char* name, long value) { Number(name, DISPATCH_PROPERTYPUT, {ToVariant(value)}); }

    /// The HRESULT of a call, for one that may fail.
    template <class... Arguments>
    HRESULT Try(const char* name, const Arguments&... arguments)
    {
        return Invoke(IdOf(name), DISPATCH_METHOD, {Argument(arguments)...}, nullptr);
    }
    DISPID IdOf(const char* name) const;
    /// `arguments` are in parameter order; strings among them are freed.
    HRESULT Invoke(DISPID id, WORD flags, std::vector<VARIANT> arguments, VARIANT* result);

    long SetParam(const std::string& name, const std::string& value);
    std::string GetParam(const std::string& name);
    /// The open file, up to the end of the shown range: all of it after an open or an edit.
    Samples Audio();

    /// The events since the last call.
    Events TakeEvents() { return std::exchange(sink->events, {}); }
    long CountOf(DISPID id) const;

    /// Sends a mouse message to the control's window.
    void Mouse(UINT message, int x, int y, WPARAM flags = 0);
    /// Lets the window paint all that it has asked for.
    void Repaint();
    /// Draws the control at (0, 0) in its own size.
    void DrawOn(HDC dc);

    com_ptr<IDispatch> dispatch;
    const com_ptr<Sink> sink = make_com<Sink>();
    std::unique_ptr<Container> container;

private:
    static VARIANT Argument(int value) { return ToVariant(long{value}); }
    static VARIANT Argument(const std::string& text);
    static VARIANT Argument(const char* text) { return Argument(std::string(text)); }
    static VARIANT Argument(char* bytes);
    static VARIANT Argument(const HostBytes& array)
    {
        return ToVariant(static_cast<VARIANT*>(&array.variant));
    }
    static VARIANT Argument(const VARIANT& variant) { return variant; }
    template <class Value>
    static auto Argument(const Value& value) -> decltype(ToVariant(value))
    {
        return ToVariant(value);
    }

    double Number(const char* name, WORD flags, std::vector<VARIANT> arguments);

    com_ptr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};
