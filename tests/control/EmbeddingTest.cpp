/*
 * Tests the control as a COM object inside a host: activation and drawing, persistence, connection
 * points, its property page, and the lifetime and log of its module. Some tests use the fixture's
 * own container, another the system's ATL host, and the Module tests load the library by path and
 * create objects through its class factory. Those must release each interface before FreeLibrary,
 * because a later Release would call into unmapped code.
 */
#include "control/Fixture.h"
#include "support/Canvas.h"

#include "log/LogText.h"

#include <map>

namespace {

using Embedding = ControlTest;
using Calls = std::vector<std::string>;

// A COLORREF is laid out as 0x00BBGGRR, so this is red AA, green A2, blue 92.
constexpr COLORREF kPanel = 0x92A2AA;
constexpr COLORREF kScale = 0x515151;

/// Keeps texts, as a page's parameters do.
class TextBag final : public CComObject<IPropertyBag> {
public:
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        // A missing name is reported and value left alone, so that the loader can keep its
        // default. What is found is handed over as a new BSTR that the caller must free, and as
        // text whatever type was written.
        if (!texts.contains(name))
            return E_INVALIDARG;
        *value = ToVariant(SysAllocString(texts[name].c_str()));
        return S_OK;
    }

    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override
    {
        unique_variant text;
        // Numbers and flags are converted to text here; the unique_variant frees the converted
        // string after the map has copied it.
        VariantChangeType(&text, value, 0, VT_BSTR);
        texts[name] = text.bstrVal;
        return S_OK;
    }

    std::map<std::wstring, std::wstring> texts;
};

TEST_F(Embedding, ActivatesTakesFocusResizesAndDeactivates)
{
    const auto object = com_query<IOleObject>(control.dispatch.Get());
    Container& container = *control.container;
    const HWND window = container.ControlWindow();
    ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(object->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, nullptr, nullptr), S_OK);

    // Extents are in HIMETRIC, 2540 to the inch, so this is two inches by one: 192 by 96 pixels at
    // the 96 dpi that the check below assumes.
    SIZEL twoByOneInches{5080, 2540};
    ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &twoByOneInches), S_OK);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client, (RECT{0, 0, 192, 96}));

    container.Remove();
    EXPECT_FALSE(IsWindow(window));
    // The order matters as well as the calls: UI deactivation has to come before in-place
    // deactivation, mirroring the way in.
    EXPECT_EQ(container.calls, (Calls{"OnInPlaceActivate", "OnUIActivate", "ShowPropertyFrame",
                                      "OnUIDeactivate", "OnInPlaceDeactivate"}));

    // Inactive, it shows its panel; and it can come back, even after its parent took its window away.
    Canvas canvas(50, 50);
    const RECT area{10, 10, 30, 30};
    ASSERT_EQ(OleDraw(object.Get(), DVASPECT_CONTENT, canvas.Dc(), &area), S_OK);
    // The panel's colour must fill the given rectangle exactly, so drawing outside it fails as
    // much as leaving part of it bare.
    EXPECT_EQ(canvas.BoxOf(kPanel), area);
    container.Embed(object.Get());
    // Destroying the parent destroys the child window with it, without the control being asked to
    // deactivate. Its methods must still answer afterwards.
    DestroyWindow(container.Window());
    EXPECT_EQ(container.ControlWindow(), nullptr);
    EXPECT_EQ(control("ZoomAll"), kOk);
}

TEST(SystemContainer, EmbedsPaintsAndResizesIt)
{
    Control control;
    const HWND frame = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, 0, 0, 0, nullptr);
    using Attach = HRESULT(WINAPI*)(IUnknown*, HWND, IUnknown**);
    const auto attach = reinterpret_cast<Attach>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("atl.dll"), "AtlAxAttachControl")));
    com_ptr<IUnknown> container;
    ASSERT_EQ(attach(control.dispatch.Get(), frame, container.GetAddressOf()), S_OK);

    MoveWindow(frame, 0, 0, 400, 150, TRUE);
    PumpMessages();
    // Zeroed so that a missing child window, for which GetClientRect fails, gives an empty
    // rectangle and fails the comparison.
    RECT client{};
    GetClientRect(GetWindow(frame, GW_CHILD), &client);
    ASSERT_EQ(client, (RECT{0, 0, 400, 150}));
    Canvas canvas(400, 150);
    OleDraw(control.dispatch.Get(), DVASPECT_CONTENT, canvas.Dc(), &client);
    // x = 380 lies beyond the frame's first width of 300, so finding the scale there shows that
    // the layout followed the resize.
    EXPECT_EQ(canvas.At(380, 70), kScale);
    EXPECT_EQ(canvas.At(0, 70), kPanel);
    DestroyWindow(frame);
}

TEST(Persistence, PropertiesSurviveAStreamAndABag)
{
    Control first;
    EXPECT_EQ(first("clrWavForm"), 0xABF01C) << "a control that nobody initialised has its defaults";
    const auto saver = com_query<IPersistStreamInit>(first.dispatch.Get());
    EXPECT_EQ(saver->IsDirty(), S_FALSE);
    // The high bit marks an OLE_COLOR as a system colour. As a signed 32-bit long the value is
    // negative, and both forms of storage must bring it back unchanged.
    const long systemColor = static_cast<long>(0x80000005);
    first.Put("clrWavForm", 0x123456);
    first.Put("clrSelectBkg", systemColor);
    first.Put("IsHideHScaleBar", 1);
    EXPECT_EQ(saver->IsDirty(), S_OK);

    com_ptr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
    ASSERT_EQ(saver->Save(stream.Get(), TRUE), S_OK);
    EXPECT_EQ(saver->IsDirty(), S_FALSE);
    const auto bag = make_com<TextBag>();
    ASSERT_EQ(com_query<IPersistPropertyBag>(saver.Get())->Save(bag.Get(), TRUE, TRUE), S_OK);
    // With its entry gone, clrDivider must come out of the bag with the default that the stream's
    // copy also shows.
    bag->texts.erase(L"clrDivider");

    Control fromStream, fromBag;
    // Saving left the stream's position at the end; without the rewind Load would find nothing to
    // read.
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(com_query<IPersistStreamInit>(fromStream.dispatch.Get())->Load(stream.Get()), S_OK);
    ASSERT_EQ(com_query<IPersistPropertyBag>(fromBag.dispatch.Get())->Load(bag.Get(), nullptr), S_OK);
    for (Control* loaded : {&fromStream, &fromBag}) {
        EXPECT_EQ((*loaded)("clrWavForm"), 0x123456);
        EXPECT_EQ((*loaded)("clrSelectBkg"), systemColor);
        EXPECT_EQ((*loaded)("clrDivider"), 0x2626A4);
        EXPECT_EQ((*loaded)("IsHideHScaleBar"), 1);
        EXPECT_EQ((*loaded)("IsHideVScaleBar"), 0);
    }

    // A stream that is cut short gives what it has.
    Control fromPart;
    // The cut falls after clrWavForm but before the end of clrSelectBkg, so the first is restored,
    // the second is not, and Load still succeeds.
    stream->SetSize({.QuadPart = 18});
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(com_query<IPersistStreamInit>(fromPart.dispatch.Get())->Load(stream.Get()), S_OK);
    EXPECT_EQ(fromPart("clrWavForm"), 0x123456);
    EXPECT_EQ(fromPart("clrSelectBkg"), 0xFFFFFF);
}

TEST_F(Embedding, EverySinkHearsEventsUnlessTheyAreFrozen)
{
    Open(Noise(16000));
    com_ptr<IConnectionPoint> point;
    com_query<IConnectionPointContainer>(control.dispatch.Get())
        ->FindConnectionPoint(IID_DTessaronEvents, point.GetAddressOf());
    const auto second = make_com<Sink>(), third = make_com<Sink>();
    DWORD secondCookie = 0, thirdCookie = 0;
    ASSERT_EQ(point->Advise(second.Get(), &secondCookie), S_OK);
    ASSERT_EQ(point->Advise(third.Get(), &thirdCookie), S_OK);
    // Disconnects the third sink while the event is being delivered. The control must cope with
    // its list changing under it, and the third, whose turn has not come, must hear nothing. The
    // lambda holds locals by reference, and second is unadvised before they go.
    second->handler = [&](DISPID, auto) { point->Unadvise(thirdCookie); };

    control("SetCursorPos", 320);
    const Events expected{{kEventChangeSelPos, {320, 320}}};
    EXPECT_EQ(control.TakeEvents(), expected);
    EXPECT_EQ(second->events, expected);
    EXPECT_EQ(third->events, Events{});

    com_query<IOleControl>(control.dispatch.Get())->FreezeEvents(TRUE);
    control("SetCursorPos", 640);
    EXPECT_EQ(control.TakeEvents(), Events{});
    EXPECT_EQ(point->Unadvise(secondCookie), S_OK);
    // A cookie is good for one Unadvise; using it again must be reported, not ignored.
    EXPECT_EQ(point->Unadvise(secondCookie), CONNECT_E_NOCONNECTION);
}

TEST_F(Embedding, HasAPropertyPage)
{
    CAUUID pages{};
    ASSERT_EQ(com_query<ISpecifyPropertyPages>(control.dispatch.Get())->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    com_ptr<IPropertyPage> page;
    ASSERT_EQ(
        CoCreateInstance(pages.pElems[0], nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(page.GetAddressOf())),
        S_OK);
    PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, L"General");
    EXPECT_GT(info.size.cx, 100);

    const RECT area{0, 0, info.size.cx, info.size.cy};
    ASSERT_EQ(page->Activate(control.container->Window(), &area, FALSE), S_OK);
    // "#32770" is the window class of system dialogs, so this finds the page's dialog as a child
    // of the container's window.
    EXPECT_NE(FindWindowExA(control.container->Window(), nullptr, "#32770", nullptr), nullptr);
    // The page has been given no object and no site, and applying must succeed all the same.
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->Deactivate(), S_OK);
}

TEST(Module, CanBeAggregatedAndUnloadsWhenItsLastObjectGoes)
{
    OleInitialize(nullptr);
    // The second round shows that the module can be loaded and used afresh after a full unload.
    for (int round = 0; round < 2; ++round) {
        const HMODULE module = LoadLibraryA((BinFolder() + "Tessaron.ocx").c_str());
        const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
            reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        com_ptr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_Tessaron, IID_PPV_ARGS(factory.GetAddressOf())), S_OK);

        const auto outer = make_com<Sink>();
        com_ptr<IUnknown> inner;
        // COM lets an aggregating caller ask only for IUnknown. This one is the inner object's
        // own, through which its lifetime is controlled.
        ASSERT_EQ(factory->CreateInstance(outer.Get(), IID_PPV_ARGS(inner.GetAddressOf())), S_OK);
        // Identity under aggregation: IUnknown asked of any other interface of the inner object
        // must lead to the outer one.
        EXPECT_EQ(com_query<IUnknown>(com_query<IOleObject>(inner.Get()).Get()).Get(), outer.Get());
        com_ptr<IUnknown> alone;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(alone.GetAddressOf())), S_OK);
        // The temporary container goes at the end of this statement, so the object has had a
        // window and lost it before the unload is tried.
        Container(300, 100).Embed(alone.Get());

        factory.Reset();
        inner.Reset();
        // alone still lives, so the module must refuse to unload although the factory and the
        // aggregated object are gone.
        EXPECT_EQ(CallExport(module, "DllCanUnloadNow"), S_FALSE);
        alone.Reset();
        ASSERT_EQ(CallExport(module, "DllCanUnloadNow"), S_OK);
        FreeLibrary(module);
        // The lookup is by name in the whole process, so a reference to the module held by
        // anything else would fail this too.
        EXPECT_EQ(GetModuleHandleA("Tessaron.ocx"), nullptr);
        // A window left behind with its procedure in the module would now receive its queued
        // messages with that code gone.
        PumpMessages();
    }
}

TEST(Module, LogsEveryLineWholeInWideText)
{
    // A copy of the module is a module of its own, with its own log and the settings beside it.
    OleInitialize(nullptr);
    const TempFolder folder;
    for (const char* name : {"Tessaron.ocx", "pelmoxa.dll"})
        ASSERT_TRUE(CopyFileA((BinFolder() + name).c_str(), (folder / name).c_str(), FALSE));
    for (const char* mode : {"0", "2"}) {
        SCOPED_TRACE(mode);
        // The settings must be on disk before the module is loaded. The / binds tighter than +, so
        // the log's path is complete before it is appended.
        WriteText(folder / "Tessaron.ini",
                  std::string("[logger]\noutput=1\nlevel=debug\nstyle=16\nhead=0\n") +
                      "locale=skip\ncharset=2\nmode=" + mode + "\nfile=" + folder / "a.log");
        const HMODULE module = LoadLibraryA((folder / "Tessaron.ocx").c_str());
        ASSERT_NE(module, nullptr);
        const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
            reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        com_ptr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_Tessaron, IID_PPV_ARGS(factory.GetAddressOf())), S_OK);
        com_ptr<IDispatch> control;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(control.GetAddressOf())), S_OK);

        const std::wstring path = log_to_wide(folder / "") + L"\u20ac \u00e9 \u4e2d.wav";
        LPOLESTR name = const_cast<LPOLESTR>(L"OpenFile");
        DISPID id = 0;
        ASSERT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
        unique_variant argument;
        argument.vt = VT_BSTR;
        argument.bstrVal = SysAllocString(path.c_str());
        DISPPARAMS parameters{&argument, nullptr, 1, 0};
        unique_variant result;
        ASSERT_EQ(control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr),
                  S_OK);
        // No such file was made, so the open fails; the test is after the line that the call logs.
        EXPECT_EQ(result.lVal, kCannotOpen);

        control.Reset();
        factory.Reset();
        ASSERT_EQ(CallExport(module, "DllCanUnloadNow"), S_OK);
        FreeLibrary(module);
        // The path reaches the control in the system's code page, as every host's text does.
        std::string narrow(path.size() * 2, '\0');
        // A double-byte code page needs up to two bytes for a UTF-16 unit, hence the doubled
        // buffer, which is then trimmed to the count actually written. Characters that the code
        // page lacks are replaced here too, so the expected text follows the system's setting.
        narrow.resize(WideCharToMultiByte(CP_ACP, 0, path.data(), path.size(), narrow.data(), narrow.size(),
                                          nullptr, nullptr));
        const std::string line = "CTessaronCtrl::OpenFile(szWavFileName:" + narrow + ") | \r\n";
        // Read only after the module is unloaded. Searching for the text with its line ending
        // shows that the line was not cut short.
        EXPECT_NE(ReadText(folder / "a.log").find(line), std::string::npos) << ReadText(folder / "a.log");
    }
}

} // namespace
