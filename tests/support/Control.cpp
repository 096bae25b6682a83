#include "support/Control.h"

#include "util/WideText.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace {

void Check(HRESULT result, const std::string& what)
{
    if (FAILED(result))
        throw std::runtime_error(what + " failed with HRESULT " + std::to_string(result & 0xFFFFFFFFLL));
}

bool IsRegistered(const std::string& path)
{
    CLSID classId;
    wchar_t key[64] = L"CLSID\\";
    char server[MAX_PATH];
    DWORD size = sizeof server;
    return SUCCEEDED(CLSIDFromProgID(L"TESSARON.TessaronCtrl.1", &classId)) &&
           StringFromGUID2(classId, key + 6, 58) &&
           RegGetValueA(HKEY_CLASSES_ROOT, (wide_to_ansi(key) + "\\InprocServer32").c_str(), nullptr,
                        RRF_RT_REG_SZ, nullptr, server, &size) == ERROR_SUCCESS &&
           path == server;
}

} // namespace

HMODULE ControlModule()
{
    static const HMODULE module = [] {
        Check(OleInitialize(nullptr), "OleInitialize");
        const std::string path = BinFolder() + "Tessaron.ocx";
        const HMODULE loaded = LoadLibraryA(path.c_str());
        Check(loaded ? S_OK : E_FAIL, "loading " + path);

        // Tests start side by side, and none may see half a registration.
        const unique_kernel_handle mutex(CreateMutexA(nullptr, FALSE, "TessaronTestRegistration"));
        WaitForSingleObject(mutex.get(), INFINITE);
        const scope_exit release([&] { ReleaseMutex(mutex.get()); });
        if (!IsRegistered(path))
            Check(CallExport(loaded, "DllRegisterServerReal"), "registration");
        return loaded;
    }();
    return module;
}

HRESULT CallExport(HMODULE module, const char* name)
{
    return reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)))();
}

HostBytes::HostBytes(std::size_t size, VARTYPE type)
{
    variant.vt = VT_ARRAY | type;
    variant.parray = SafeArrayCreateVector(type, 0, size);
}

HostBytes::HostBytes(const Bytes& bytes) : HostBytes(bytes.size())
{
    std::ranges::copy(bytes, static_cast<std::uint8_t*>(variant.parray->pvData));
}

Bytes HostBytes::Read() const
{
    return BytesOf(variant);
}

std::string HostBytes::Text() const
{
    const Bytes bytes = Read();
    return {bytes.begin(), std::ranges::find(bytes, 0)};
}

Bytes BytesOf(const VARIANT& array)
{
    const SAFEARRAY& held = *(array.vt == (VT_BYREF | VT_VARIANT) ? array.pvarVal->parray : array.parray);
    const auto* first = static_cast<const std::uint8_t*>(held.pvData);
    return {first, first + held.rgsabound[0].cElements * held.cbElements};
}

void PrintTo(const Event& event, std::ostream* out)
{
    *out << "event " << event.id;
    for (const long number : event.numbers)
        *out << ' ' << number;
}

STDMETHODIMP Sink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*)
{
    std::vector<VARIANT> arguments(parameters->rgvarg, parameters->rgvarg + parameters->cArgs);
    std::ranges::reverse(arguments);
    Event event{id};
    for (VARIANT& argument : arguments) {
        if (CDispatchArgument<long> number; SUCCEEDED(number.Take(argument)))
            event.numbers.push_back(number.Get());
    }
    events.push_back(event);
    if (const auto current = handler) // a copy, so that it can replace itself
        current(id, arguments);
    return S_OK;
}

Control::Control()
{
    ControlModule();
    Check(CoCreateInstance(CLSID_Tessaron, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(dispatch.GetAddressOf())),
          "CoCreateInstance");
    const auto points = com_query<IConnectionPointContainer>(dispatch.Get());
    Check(points->FindConnectionPoint(IID_DTessaronEvents, m_point.GetAddressOf()), "FindConnectionPoint");
    Check(m_point->Advise(sink.Get(), &m_cookie), "Advise");
}

Control::Control(int width, int height) : Control()
{
    container = std::make_unique<Container>(width, height);
    container->Embed(dispatch.Get());
    Repaint();
}

void Control::Release()
{
    if (const auto point = std::exchange(m_point, nullptr))
        point->Unadvise(m_cookie);
    if (container)
        container->Remove();
    dispatch.Reset();
}

DISPID Control::IdOf(const char* name) const
{
    std::wstring wide = ansi_to_wide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    Check(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), name);
    return id;
}

HRESULT Control::Invoke(DISPID id, WORD flags, std::vector<VARIANT> arguments, VARIANT* result)
{
    std::ranges::reverse(arguments);
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), &put, arguments.size(), flags == DISPATCH_PROPERTYPUT};
    const HRESULT status = dispatch->Invoke(id, IID_NULL, 0, flags, &parameters, result, nullptr, nullptr);
    for (VARIANT& argument : arguments) {
        if (argument.vt == VT_BSTR)
            VariantClear(&argument);
    }
    return status;
}

double Control::Number(const char* name, WORD flags, std::vector<VARIANT> arguments)
{
    unique_variant result;
    Check(Invoke(IdOf(name), flags, std::move(arguments), &result), name);
    Check(VariantChangeType(&result, &result, 0, VT_R8), name);
    return result.dblVal;
}

VARIANT Control::Argument(const std::string& text)
{
    return ToVariant(SysAllocString(ansi_to_wide(text).c_str()));
}

VARIANT Control::Argument(char* bytes)
{
    VARIANT variant{};
    variant.vt = VT_BYREF | VT_I1;
    variant.pcVal = bytes;
    return variant;
}

long Control::SetParam(const std::string& name, const std::string& value)
{
    return (*this)("SetParam", HostBytes(name), HostBytes(value));
}

std::string Control::GetParam(const std::string& name)
{
    long size = 1024;
    const HostBytes value(size);
    Check((*this)("GetParam", HostBytes(name), value, &size) == 0 ? S_OK : E_FAIL, "GetParam of " + name);
    return value.Text();
}

Samples Control::Audio()
{
    Samples samples((*this)("GetEndShowPos"));
    if (!samples.empty())
        (*this)("GetWavData", 0, static_cast<long>(samples.size()), samples.data());
    return samples;
}

long Control::CountOf(DISPID id) const
{
    return std::ranges::count(sink->events, id, &Event::id);
}

void Control::Mouse(UINT message, int x, int y, WPARAM flags)
{
    SendMessageA(container->ControlWindow(), message, flags, MAKELPARAM(x, y));
}

// A paint after a resize asks for a second one.
void Control::Repaint()
{
    for (int paints = 0; paints < 2; ++paints)
        UpdateWindow(container->ControlWindow());
}

void Control::DrawOn(HDC dc)
{
    Repaint();
    RECT client;
    GetClientRect(container->ControlWindow(), &client);
    Check(OleDraw(dispatch.Get(), DVASPECT_CONTENT, dc, &client), "OleDraw");
}
