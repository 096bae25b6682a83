#include "framework/ControlEvents.h"

#include "framework/Enumerator.h"
#include "framework/OleControl.h"

namespace {

struct StoredPoint {
    com_ptr<IConnectionPoint> point;

    IConnectionPoint* HandOut() const { return com_ptr<IConnectionPoint>(point).Detach(); }
};

} // namespace

STDMETHODIMP CControlEvents::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return com_guard("EnumConnectionPoints()", [&] {
        return CEnumerator<IEnumConnectionPoints, IConnectionPoint*, StoredPoint>::Create(points,
                                                                                          {{&m_Point}});
    });
}

STDMETHODIMP CControlEvents::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    const bool known = iid == m_Owner.m_iidEvents;
    const HRESULT result = com_share(point, known ? &m_Point : nullptr);
    return known || FAILED(result) ? result : CONNECT_E_NOCONNECTION;
}

void CControlEvents::Fire(DISPID id, std::span<const VARIANT> arguments)
{
    // A handler may connect and disconnect sinks, its own included.
    for (const Connection& connection : std::vector(m_Point.m_Connections)) {
        if (std::ranges::count(m_Point.m_Connections, connection.cookie, &Connection::cookie) == 0)
            continue;
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS parameters{reversed.data(), nullptr, reversed.size(), 0};
        connection.sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                                nullptr, nullptr);
    }
}

STDMETHODIMP CControlEvents::CPoint::QueryInterface(REFIID iid, void** out)
{
    return com_query_self<IConnectionPoint>(this, iid, out);
}

STDMETHODIMP CControlEvents::CPoint::GetConnectionInterface(IID* iid)
{
    return com_answer(iid, m_Owner.m_iidEvents);
}

STDMETHODIMP CControlEvents::CPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    return com_share(container, &m_Owner.m_Events);
}

STDMETHODIMP CControlEvents::CPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    com_ptr<IDispatch> events;
    if (FAILED(sink->QueryInterface(m_Owner.m_iidEvents, reinterpret_cast<void**>(events.GetAddressOf()))))
        events = com_query<IDispatch>(sink);
    if (!events)
        return CONNECT_E_CANNOTCONNECT;

    return com_guard("IConnectionPoint::Advise()", [&] {
        m_Connections.push_back({++m_dwLastCookie, events});
        return com_answer(cookie, m_dwLastCookie);
    });
}

STDMETHODIMP CControlEvents::CPoint::Unadvise(DWORD cookie)
{
    const auto connection = std::ranges::find(m_Connections, cookie, &Connection::cookie);
    if (connection == m_Connections.end())
        return CONNECT_E_NOCONNECTION;

    // The sink's last release may call back, so it comes after the list is in order again.
    const com_ptr<IDispatch> sink = connection->sink;
    m_Connections.erase(connection);
    return S_OK;
}

STDMETHODIMP CControlEvents::CPoint::EnumConnections(IEnumConnections** connections)
{
    return CEnumerator<IEnumConnections, CONNECTDATA, Connection>::Create(connections, m_Connections);
}
