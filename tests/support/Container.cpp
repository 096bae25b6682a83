#include "support/Container.h"

#include <stdexcept>

// In the corner, away from the display's pointer, whose moves would mix with a test's own.
Container::Container(int width, int height)
    : m_window(CreateWindowA("STATIC", "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height, nullptr, nullptr,
                             nullptr, nullptr)),
      m_position{0, 0, width, height}
{
    ShowWindow(m_window, SW_SHOWNA);
}

Container::~Container()
{
    Remove();
    DestroyWindow(m_window);
}

void Container::Embed(IUnknown* control)
{
    m_control = com_query<IOleObject>(control);
    if (FAILED(m_control->SetClientSite(this)) ||
        FAILED(m_control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_window, &m_position)))
        throw std::runtime_error("the control does not activate");
}

void Container::Remove()
{
    if (const auto control = std::exchange(m_control, nullptr)) {
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
    }
}

void Container::Resize(int width, int height)
{
    SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT position{0, 0, width, height};
    OnPosRectChange(&position);
}

HWND Container::ControlWindow() const
{
    HWND window = nullptr;
    if (const auto object = com_query<IOleInPlaceObject>(m_control.Get()))
        object->GetWindow(&window);
    return window;
}

STDMETHODIMP Container::QueryInterface(REFIID iid, void** out)
{
    if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow)
        return com_answer(out, static_cast<IOleInPlaceSite*>(this));
    if (iid == IID_IOleControlSite)
        return com_answer(out, static_cast<IOleControlSite*>(this));
    return com_query_self<IOleClientSite>(this, iid, out);
}

STDMETHODIMP Container::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO)
{
    *frame = nullptr;
    *document = nullptr;
    *position = *clip = m_position;
    return S_OK;
}

STDMETHODIMP Container::OnPosRectChange(LPCRECT position)
{
    m_position = *position;
    const auto object = com_query<IOleInPlaceObject>(m_control.Get());
    return object ? object->SetObjectRects(position, position) : S_OK;
}

HRESULT Container::Note(const char* call)
{
    calls.push_back(call);
    return S_OK;
}
