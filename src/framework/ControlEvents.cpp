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
    // Nothing here allocates, so that no event is lost for want of memory. A handler may connect and
    // disconnect sinks, its own included: the next sink is looked up after each call, in the order of the
    // cookies, and one that connects meanwhile hears from the next event on.
    const std::vector<Connection>& connections = m_Point.m_Connections;
    const DWORD newest = connections.empty() ? 0 : connections.back().cookie;
    for (DWORD last = 0;;) {
        const auto next = std::ranges::find_if(
            connections, [last](const Connection& connection) { return connection.cookie > last; });
        if (next == connections.end() || next->cookie > newest)
            return;
        last = next->cookie;
        const com_ptr<IDispatch> sink = next->sink; // whose release may come with its own call
        std::array<VARIANT, kMostArguments> reversed;
        std::ranges::reverse_copy(arguments, reversed.begin());
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                     nullptr);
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
