/*
 * Drives the control through IDispatch, as a script host would, and checks names, numbers,
 * argument types and dialogs. The first test walks the type library and holds each entry against
 * the dispatch table, so the two cannot drift apart. The others set properties and call methods by
 * name and look at the values or error codes that come back. The dialog test needs a timer,
 * because a modal dialog keeps the calling code waiting until it is closed.
 */
#include "control/Fixture.h"
#include "util/WideText.h"

namespace {

using Automation = ControlTest;

std::string NameOf(ITypeInfo& info, MEMBERID id)
{
    unique_bstr name;
    info.GetDocumentation(id, name.put(), nullptr, nullptr, nullptr);
    return wide_to_ansi(name.get());
}

TEST_F(Automation, TheTypeLibraryAndTheDispatchTableAgree)
{
    com_ptr<ITypeInfo> info;
    ASSERT_EQ(control.dispatch->GetTypeInfo(0, 0, info.GetAddressOf()), S_OK);
    TYPEATTR* about = nullptr;
    info->GetTypeAttr(&about);
    EXPECT_EQ(about->guid, IID_DTessaron);
    // These counts pin the size of the interface; a method or property added to the type library
    // must be counted here too.
    EXPECT_EQ(about->cFuncs, 92);
    EXPECT_EQ(about->cVars, 28);

    for (UINT i = 0; i < about->cFuncs; ++i) {
        FUNCDESC* method = nullptr;
        info->GetFuncDesc(i, &method);
        const std::string name = NameOf(*info.Get(), method->memid);
        EXPECT_EQ(control.IdOf(name.c_str()), method->memid) << name;
        // Arguments that nothing can take show that their number is right without running the method.
        VARIANT null{};
        null.vt = VT_NULL;
        const auto call = [&](int count) {
            return control.Invoke(method->memid, DISPATCH_METHOD, std::vector(count, null), nullptr);
        };
        EXPECT_EQ(call(method->cParams + 1), DISP_E_BADPARAMCOUNT) << name;
        // A method without parameters is left out, because the right number of arguments would run
        // it.
        if (method->cParams > 0) {
            EXPECT_NE(call(method->cParams), DISP_E_BADPARAMCOUNT) << name;
        }
    }
    for (UINT i = 0; i < about->cVars; ++i) {
        VARDESC* property = nullptr;
        info->GetVarDesc(i, &property);
        const std::string name = NameOf(*info.Get(), property->memid);
        EXPECT_EQ(control.IdOf(name.c_str()), property->memid) << name;
        unique_variant value;
        EXPECT_EQ(control.Invoke(property->memid, DISPATCH_PROPERTYGET, {}, &value), S_OK) << name;
        // Floats come back as VT_R4 and the other properties as VT_I4, colours among them.
        EXPECT_EQ(value.vt, property->elemdescVar.tdesc.vt == VT_R4 ? VT_R4 : VT_I4) << name;
        if (name.find("clr") != name.npos) {
            com_ptr<ITypeInfo> type;
            ASSERT_EQ(info->GetRefTypeInfo(property->elemdescVar.tdesc.hreftype, type.GetAddressOf()), S_OK);
            EXPECT_EQ(NameOf(*type.Get(), MEMBERID_NIL), "OLE_COLOR");
        }
    }
    // Compiled clients keep the number instead of the name, so the number itself is fixed here.
    EXPECT_EQ(control.IdOf("m_cutofflevel"), 95);
}

TEST_F(Automation, EachPlainPropertyKeepsItsOwnValue)
{
    const char* const names[] = {"clrWavForm",      "clrDivider",       "clrHScrollBar", "clrScaleLine",
                                 "clrScale",        "bkclrScale",       "bkclrPanel",    "bkclrDrawWav",
                                 "bkclrHScroll",    "clrSelectWavForm", "clrSelectBkg",  "IsRepeatPlay",
                                 "nSamplesPerSec",  "RecSamplesPerSec", "SampleWidth",   "IsHideVScaleBar",
                                 "IsHideHScaleBar", "IsDrawWav",        "BitRate",       "CutoffLevel",
                                 "IsShowTagBar"};
    // Writes 101, 102 and so on to the properties before any is read. If two of them shared
    // storage, the earlier would show the later one's value in the second loop, which counts from
    // 100 again.
    for (long value = 100; const char* name : names)
        control.Put(name, ++value);
    for (long value = 100; const char* name : names)
        EXPECT_EQ(control(name), ++value) << name;

    control.Put("IsHideMouse", 1);
    // A value of 2 is ignored and the 1 set before stays. Writing the status below has no effect
    // either, since it reflects what the control is doing.
    control.Put("IsHideMouse", 2);
    EXPECT_EQ(control("IsHideMouse"), 1);
    control.Put("CurrentStatus", kPlaying);
    EXPECT_EQ(control("CurrentStatus"), kResting);
}

TEST_F(Automation, ANumberOrAVariableNeverBecomesAnAddress)
{
    Open(Noise(16000));
    VARIANT variable = ToVariant(0x1000L);
    // Tries a plain number and then a reference to a variable that holds one. Both must be
    // refused, or the number 0x1000 would be used as a memory address.
    for (const VARIANT& pointer : {variable, ToVariant(&variable)}) {
        EXPECT_EQ(control.Try("GetWavData", 0, 10, pointer), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(control.Try("GetBufferData", 0, pointer), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(control.Try("SetNewBufferData", pointer, 10), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(control.Try("SetSoundInCallBack", pointer), DISP_E_TYPEMISMATCH);
    }
    // The value does not fit the parameter's 16 bits and must be reported instead of being cut
    // down.
    EXPECT_EQ(control.Try("SetAccuAttackTime", 70000), DISP_E_OVERFLOW);

    // A script's variable does for a long*, whatever it holds.
    VARIANT size = ToVariant(short{1000});
    EXPECT_EQ(control("Copy", "0", 10.0f, &size, HostBytes(1000)), kOk);
    EXPECT_EQ(size.vt, VT_I4);
    // The variable went in as a 16-bit 1000, the room available, and comes back as a long with the
    // bytes copied: 10 ms at 16 samples per ms and 2 bytes each are 320.
    EXPECT_EQ(size.lVal, 320);
}

TEST_F(Automation, TakesNamedArguments)
{
    Open(Noise(16000));
    std::wstring words[] = {L"Delete", L"lStartTime", L"lEndTime"};
    // GetIDsOfNames wants the method first and its parameters after it, so ids[0] is the method
    // and ids + 1 the list of named arguments.
    LPOLESTR names[] = {words[0].data(), words[1].data(), words[2].data()};
    DISPID ids[3];
    ASSERT_EQ(control.dispatch->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
    VARIANT values[] = {ToVariant(100L), ToVariant(600L)};
    // Arguments without names are passed last to first. Here start comes before end, so a control
    // that ignored the names would take 600 as the start and 100 as the end.
    DISPPARAMS arguments{values, ids + 1, 2, 2};
    ASSERT_EQ(
        control.dispatch->Invoke(ids[0], IID_NULL, 0, DISPATCH_METHOD, &arguments, nullptr, nullptr, nullptr),
        S_OK);
    // One second less the stretch from 100 to 600 ms leaves half a second.
    EXPECT_EQ(control.Float("AudioLength"), 0.5);
}

// Global because a timer procedure receives no pointer from the code that set the timer.
std::wstring g_dialogTexts;

BOOL CALLBACK ReadAndCloseDialog(HWND window, LPARAM)
{
    constexpr WORD kDialogClass = 0x8002;
    if (GetClassWord(window, GCW_ATOM) != kDialogClass)
        return TRUE;
    wchar_t text[100];
    // Visits the window itself, then its first child, then that child's siblings, and puts a bar
    // after each text.
    for (HWND part = window; part; part = GetWindow(part, part == window ? GW_CHILD : GW_HWNDNEXT))
        g_dialogTexts.append(text, GetWindowTextW(part, text, std::size(text))) += L'|';
    // Posted and not sent, so the dialog closes from its own message loop after this callback has
    // returned.
    return PostMessageA(window, WM_COMMAND, IDOK, 0);
}

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), ReadAndCloseDialog, 0);
}

/// Closes the dialog that `show` brings up, and tells the texts of its title and its children.
std::wstring TextsOfDialog(const std::function<void()>& show)
{
    // Must be set before show, which returns only when the dialog is closed. The dialog's message
    // loop delivers the timer ticks, and one of them finds the window and closes it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, LookForDialog);
    show();
    KillTimer(nullptr, timer);
    // Empties the collected text as well, so the next call starts afresh.
    return std::exchange(g_dialogTexts, {});
}

TEST_F(Automation, ShowsItsAboutBoxAndItsPlaceholders)
{
    EXPECT_TRUE(TextsOfDialog([&] { control("AboutBox"); }).starts_with(L"About Tessaron Control|"));
    const std::wstring texts = TextsOfDialog([&] { EXPECT_EQ(control("SetShowEndInMs", 5), kOk); });
    // The bars on both sides demand a part whose whole text is this, not one that merely contains
    // it.
    EXPECT_NE(texts.find(L"|待建|"), texts.npos);
}

} // namespace
