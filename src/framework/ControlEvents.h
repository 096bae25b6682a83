// A control's connection point: the host's event sinks, and the firing of events at them.
#pragma once

#include "framework/Com.h"

#include <array>
#include <span>
#include <vector>

class COleControl;

class CControlEvents : public CComPart<COleControl, IConnectionPointContainer> {
public:
    using CComPart::CComPart;

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    static constexpr std::size_t kMostArguments = 8;

    /// Calls every sink in the order of connection. `arguments` are in parameter order.
    void Fire(DISPID id, std::span<const VARIANT> arguments);

private:
    struct Connection {
        DWORD cookie;
        com_ptr<IDispatch> sink;

        CONNECTDATA HandOut() const { return {com_ptr<IDispatch>(sink).Detach(), cookie}; }
    };

    /// An object of its own by COM's rules, though it lives as long as the control.
    class CPoint : public CComPart<COleControl, IConnectionPoint> {
    public:
        using CComPart::CComPart;

        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP GetConnectionInterface(IID* iid) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
        STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
        STDMETHODIMP Unadvise(DWORD cookie) override;
        STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

        std::vector<Connection> m_Connections;

    private:
        DWORD m_dwLastCookie = 0;
    };

    CPoint m_Point{m_Owner};
};
