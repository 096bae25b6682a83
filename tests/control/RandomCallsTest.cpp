#include "control/EventAccounts.h"
#include "control/Fixture.h"
#include "control/RandomArguments.h"
#include "control/Rounds.h"
#include "support/Canvas.h"
#include "support/FakeMixer.h"

#include <filesystem>

namespace {

constexpr int kStepsPerRound = 250;
constexpr long kLongestBlockMs = 250; // that a slow host waits for
constexpr int kWaitsPerCall = 4;      // from the handlers, in a call from the host's loop
constexpr DWORD kQuietMs = 400;       // without an event, once everything is stopped
constexpr DWORD kSettleMs = 20000;    // for the events to end, once everything is stopped
constexpr DWORD kPromptMs = 1000;     // that a host waits for a prompt that it has started to play out
constexpr int kChainDepth = 2;        // of work chained from inside work chained already

/// What a host calls from a handler before it shows a progress dialog, or waits in a loop of its own.
constexpr std::initializer_list<const char*> kCallsBeforeWaiting[] = {
    {"PlayRange"},
    {"StopPlay"},
    {"PlayRange", "PlayRange"},
    {"PlayRange", "StopPlay"},
    {"PlayRange", "PausePlay"},
    {"PauseRecorder"},
    {"Clean"},
    {"OpenFile"},
    {"Recorder"},
    {"StopRecord"},
    {"Play"},
    {"RealTimePlay"},
    {},
};

/// These change the state in which the others find the control, so they come more often.
// clang-format off
constexpr const char* kFavourites[] = {
    "OpenFile", "OpenFile", "OpenFile", "SetParam", "SetParam", "SetParam", "Play", "Recorder", "StopRecord",
    "RealTimePlay", "AppendPlayData", "AppendPlayData", "SetBufferData", "Delete", "Paste", "Cut", "Undo",
    "Zoom", "ZoomIn", "SetSelectRange",
};

constexpr UINT kMouseMessages[] = {
    WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEWHEEL,
    WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_LBUTTONDBLCLK,
};

constexpr UINT kOtherMessages[] = {
    WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SIZE, WM_PAINT, WM_ERASEBKGND, WM_SETFOCUS, WM_KILLFOCUS,
    WM_CANCELMODE, WM_GETDLGCODE, WM_USER,
};
// clang-format on

long g_calls = 0;
long g_slowRounds = 0;
long g_waitingRounds = 0;
long g_chainingRounds = 0;

/// One control's life with a host that does anything at any time, from its handlers too.
class WildHost {
public:
    explicit WildHost(Dice& dice) : m_dice(dice)
    {
        s_current = this;
        s_hostThread = GetCurrentThreadId();
        WriteWav("long.wav", Noise(6000));
        WriteWav("short.wav", Noise(dice.Between(1, 200)));
        WriteWav("empty.wav", {});
        WriteWav("stereo.wav", Noise(1000), 8000, 2);
        WriteBytes("raw.pcm", dice.Garbage(dice.Below(3000)));

        m_control = dice.OneIn(8) ? std::make_unique<Control>() : std::make_unique<Control>(161, 80);
        m_control->SetParam("TempPath", "temp");
        (*m_control)("BackToOrigionHeight"); // which an earlier round's control may have left changed
        // Read while memory is there: the type library is the control's, whose allocations a round refuses.
        if (s_members.empty())
            s_members = MembersOf(*m_control->dispatch.Get());
        m_accounts.emplace(*m_control, [](std::string_view name) { return Named(name).id; });
        ReadLog(OnLogLine);
        m_control->sink->handler = [this](DISPID id, std::span<VARIANT> arguments) {
            OnEvent(id, arguments);
        };
        g_slowRounds += m_bSlow;
        if (m_bSlow)
            BeginStep("a slow host, which stops acting from its handlers after " +
                      std::to_string(m_callbacksActive) + " callbacks in one call");
        g_waitingRounds += m_bWaiting;
        if (m_bWaiting)
            BeginStep("a host that waits with messages flowing after a call from its handlers");
        g_chainingRounds += m_bChaining;
        if (m_bChaining) {
            WriteWav("chain.wav", Noise(3000, 7));
            BeginStep("a host that chains work from EndPlay and the sound-in callback");
            VARIANT callback{};
            callback.vt = VT_BYREF | VT_UINT;
            callback.puintVal = reinterpret_cast<UINT*>(OnSoundIn);
            Invoke("SetSoundInCallBack", {callback});
        }
    }

    ~WildHost() { ReadLog(nullptr); }

    void Run()
    {
        while (m_stepsLeft > 0 && m_control->dispatch)
            Step();
        const long failing = FailingAllocation();
        if (m_control->dispatch)
            Settle();
        m_accounts->Close(m_control->dispatch != nullptr);
        Note("release", failing);
        {
            const OutermostCall call;
            m_callbacks = 0;
            const EventAccounts::Call accounted(*m_accounts, "release");
            m_control->Release();
        }
        FailAllocation(0);
        PumpMessages();
    }

private:
    void Step()
    {
        if (m_stepsLeft <= 0 || !m_control->dispatch)
            return;
        --m_stepsLeft;
        std::optional<OutermostCall> outermost;
        if (m_depth == 0) {
            m_accounts->CheckTakes();
            outermost.emplace();
            m_callbacks = 0;
            m_waitsLeft = kWaitsPerCall;
        }
        const long roll = m_dice.Below(100);
        if (m_bShortOfMemory && !m_bInFamine && m_dice.OneIn(30))
            Famine();
        else if (roll < 72)
            Call();
        else if (roll < 85)
            Send();
        else if (roll < 88)
            Resize();
        else if (roll < 90)
            UseOle();
        else
            Idle();
    }

    void Note(const std::string& what) { Note(what, FailingAllocation()); }

    void Note(const std::string& what, long failing)
    {
        BeginStep(std::string(2 * m_depth, ' ') + what +
                  (failing ? ", failing allocation " + std::to_string(failing) : ""));
        FailAllocation(failing);
    }

    /// Which of the next step's allocations fails, if any.
    long FailingAllocation()
    {
        return m_bShortOfMemory && m_dice.OneIn(3) ? m_dice.Between(1, m_dice.Pick({4, 12, 60})) : 0;
    }

    /// Looked up among the members read once, so that it makes no call that could fail for want of memory.
    static const Member& Named(std::string_view name)
    {
        return *std::ranges::find(s_members, name, &Member::name);
    }

    HWND Window() const { return m_control->container ? m_control->container->ControlWindow() : nullptr; }

    void Call()
    {
        FailAllocation(0);
        const std::vector<Member>& members = s_members;
        ASSERT_FALSE(members.empty());
        const Member& member = m_dice.OneIn(4) ? Named(m_dice.Pick(kFavourites)) : m_dice.Pick(members);
        const RandomArguments arguments(member, m_dice, (*m_control)("GetRecBufferSize"),
                                        reinterpret_cast<UINT*>(OnSoundIn));
        Note(arguments.description);
        ++g_calls;
        if (arguments.description.find("OriRecordFile") != std::string::npos)
            m_accounts->NameTake({});
        unique_variant answer;
        EventAccounts::Call accounted(
            *m_accounts, member.flags == DISPATCH_METHOD ? member.name : "property " + member.name);
        const HRESULT result = m_control->Invoke(member.id, member.flags, arguments.values, &answer);
        if (SUCCEEDED(result) && answer.vt == VT_I4)
            accounted.Answered(answer.lVal);
        EXPECT_NE(result, E_UNEXPECTED) << arguments.description;
        EXPECT_NE(result, DISP_E_MEMBERNOTFOUND) << arguments.description;
        EXPECT_NE(result, DISP_E_BADPARAMCOUNT) << arguments.description;
    }

    void Send()
    {
        const bool bMouse = !m_dice.OneIn(4);
        const UINT message = bMouse ? m_dice.Pick(kMouseMessages) : m_dice.Pick(kOtherMessages);
        const WPARAM wParam = bMouse ? m_dice.Number() << 16 | m_dice.Below(32) : m_dice.Pick({0, VK_SPACE});
        const long x = m_dice.OneIn(5) ? m_dice.Extreme() : m_dice.Below(170);
        const long y = m_dice.OneIn(5) ? m_dice.Extreme() : m_dice.Below(m_dice.Pick({10, 90}));
        Note("message " + testing::PrintToString(std::tuple(message, wParam, x, y)));
        const HWND window = Window();
        // The space bar plays as Play() does, or stops.
        std::optional<EventAccounts::Call> accounted;
        if (window && message == WM_KEYDOWN && wParam == VK_SPACE)
            accounted.emplace(*m_accounts, EventAccounts::kSpaceBar);
        if (window)
            SendMessageA(window, message, wParam, MAKELPARAM(x, y));
    }

    /// At most one side is long, to keep the bitmaps small.
    RECT Rectangle()
    {
        const bool bLong = m_dice.OneIn(6);
        const long from = bLong && m_dice.OneIn(2) ? m_dice.Extreme() : 0;
        const long to = bLong ? m_dice.Extreme() : m_dice.Between(-2, 300);
        const long across = m_dice.Between(-2, bLong ? 3 : 100);
        return m_dice.OneIn(4) ? RECT{0, from, across, to} : RECT{from, 0, to, across};
    }

    void Resize()
    {
        const RECT position = m_dice.OneIn(3) ? RECT{0, 0, 161, 80} : Rectangle();
        Note("resize " + testing::PrintToString(position));
        if (m_control->container)
            m_control->container->OnPosRectChange(&position);
    }

    void UseOle()
    {
        const auto object = com_query<IOleObject>(m_control->dispatch.Get());
        const long action = m_dice.Below(9);
        Note("OLE action " + std::to_string(action));
        if (action == 0) {
            const RECT bounds = Rectangle();
            EXPECT_NE(OleDraw(object.Get(), DVASPECT_CONTENT, Canvas(50, 50).Dc(), &bounds), E_UNEXPECTED);
        } else if (action == 1) {
            const bool bFreeze = m_dice.OneIn(4);
            if (SUCCEEDED(com_query<IOleControl>(object.Get())->FreezeEvents(bFreeze)))
                m_accounts->Freeze(bFreeze);
        } else if (action == 2) {
            Reload(*com_query<IPersistStreamInit>(object.Get()).Get());
        } else if (action == 3) {
            m_dice.OneIn(2) ? object->Close(OLECLOSE_NOSAVE) : DestroyWindow(Window());
        } else if (action == 5) {
            const RECT himetric = Rectangle();
            SIZEL extent{himetric.right, himetric.bottom};
            EXPECT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
        } else {
            const long verb = action == 4 ? m_dice.Between(OLEIVERB_PROPERTIES, 1) : OLEIVERB_INPLACEACTIVATE;
            object->DoVerb(verb, nullptr, nullptr, 0, nullptr, nullptr);
        }
    }

    /// Loads the saved properties with some bytes changed.
    void Reload(IPersistStreamInit& properties)
    {
        com_ptr<IStream> stream;
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
        EXPECT_NE(properties.Save(stream.Get(), TRUE), E_UNEXPECTED);
        constexpr long kPastExtent = 12; // a huge window would only be slow
        const long number = m_dice.Number();
        stream->Seek({.QuadPart = m_dice.Between(kPastExtent, 100)}, STREAM_SEEK_SET, nullptr);
        stream->Write(&number, sizeof number, nullptr);
        stream->Seek({}, STREAM_SEEK_SET, nullptr);
        EXPECT_NE(properties.Load(stream.Get()), E_UNEXPECTED);
    }

    /// Paints, and takes what the devices have to tell.
    void Idle()
    {
        Note("idle");
        if (m_dice.OneIn(4))
            Sleep(m_dice.Below(60));
        // Busy elsewhere while a few blocks come, then maybe at the player: the take has blocks waiting.
        if (m_bSlow && m_control->dispatch) {
            const long blockMs = BlockMs();
            Sleep(m_later.Between(blockMs, 4 * blockMs));
            if (m_later.OneIn(3))
                StopOrPlayTheTake(m_depth);
        }
        DispatchSome();
    }

    /// Not until the queue is empty: the devices may keep it full.
    static void DispatchSome()
    {
        MSG message;
        for (int left = 10; left > 0 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); --left)
            DispatchMessageA(&message);
    }

    /// For a while every allocation, or every small one, fails on every thread, with the devices running.
    void Famine()
    {
        const Refusal refusal = m_dice.OneIn(2) ? Refusal::All : Refusal::Small;
        const DWORD lengthMs = m_dice.Between(10, 800);
        Note(std::string("refuse ") + (refusal == Refusal::All ? "all" : "small") + " allocations for " +
             std::to_string(lengthMs) + " ms");
        m_bInFamine = true;
        RefuseAllocations(refusal);
        for (const DWORD start = GetTickCount(); GetTickCount() - start < lengthMs;) {
            if (m_dice.OneIn(3)) {
                Step();
            } else {
                DispatchSome();
                Sleep(1);
            }
        }
        RefuseAllocations(Refusal::None);
        m_bInFamine = false;
        Note("memory is back");
    }

    void OnEvent(DISPID id, std::span<VARIANT> arguments)
    {
        const EventAccounts::Handler accounted(*m_accounts, id, arguments);
        m_lastEventTick = GetTickCount();
        if (id == kEventLeftChannelDataComingCanChange && m_dice.OneIn(2)) {
            *arguments[1].plVal = m_dice.Number();
            if (m_dice.OneIn(2)) {
                const HostBytes other(m_dice.Below(3000));
                VariantCopy(arguments[0].pvarVal, &other.variant);
            }
        }
        ++m_callbacks;
        if (m_bSlow && id == kEventNewDataComing) {
            TakeLongerThanABlock();
            if (IsActive() && m_control->dispatch && m_later.OneIn(8))
                StopOrPlayTheTake(m_depth + 1);
        }
        if (id == kEventEndPlay)
            ChainFromEndPlay();
        if (id == kEventEndPlay || EventAccounts::IsBlockEvent(id))
            CallAndWait();
        Interfere("event " + std::to_string(id));
    }

    static void __cdecl OnSoundIn(char* data, long bytes, long, void*)
    {
        const EventAccounts::Handler accounted(*s_current->m_accounts, EventAccounts::kSoundIn, {});
        std::fill_n(data, bytes, 0x7F);
        ++s_current->m_callbacks;
        s_current->ChainFromSoundIn(data, bytes);
        s_current->CallAndWait();
        s_current->Interfere("sound-in callback");
    }

    static void OnLogLine(const char* line)
    {
        if (GetCurrentThreadId() == s_hostThread)
            s_current->m_accounts->ReadLogLine(line);
        else
            EventAccounts::CountOtherLogLine();
    }

    /// From a handler, as a host does before it shows a progress dialog or waits in a loop of its own: a call
    /// that stops or starts something, then messages for a while.
    void CallAndWait()
    {
        if (!m_bWaiting || !IsActive() || m_waitsLeft == 0 || !m_control->dispatch || !m_waits.OneIn(4))
            return;
        --m_waitsLeft;
        const std::string indent(2 * m_depth + 2, ' ');
        for (const char* name : m_waits.Pick(kCallsBeforeWaiting)) {
            const std::string what = name;
            const HostBytes format{std::string(kStreamFormat)};
            std::vector<VARIANT> arguments;
            if (what == "PlayRange")
                arguments = {ToVariant(0L), ToVariant(m_waits.Between(1, 16000))};
            else if (what == "OpenFile")
                arguments = {ToVariant(SysAllocString(L"long.wav"))};
            else if (what == "RealTimePlay")
                arguments = {ToVariant(&format.variant)};
            BeginStep(indent + what +
                      (what == "PlayRange" ? " 0 " + std::to_string(arguments[1].lVal) : std::string()));
            Invoke(what, std::move(arguments));
        }
        const DWORD lengthMs = m_waits.Between(10, 150);
        BeginStep(indent + "wait " + std::to_string(lengthMs) + " ms, taking messages");
        for (const DWORD start = GetTickCount(); GetTickCount() - start < lengthMs && m_control->dispatch;) {
            DispatchSome();
            Sleep(1);
        }
    }

    /// Whether this handler chains work, in a round that does, and not too deep inside work chained already.
    bool Chains(long oneIn)
    {
        return m_bChaining && m_chainDepth < kChainDepth && IsActive() && m_control->dispatch &&
               m_chain.OneIn(oneIn);
    }

    /// As a prompt player, a playlist or a recorder of answers does: the next thing, from EndPlay.
    void ChainFromEndPlay()
    {
        if (!Chains(2))
            return;
        const std::string indent(2 * m_depth + 2, ' ');
        ++m_chainDepth;
        switch (m_chain.Below(6)) {
        case 0:
            Chain(indent + "Play", "Play", {});
            break;
        case 1: {
            const long end = m_chain.Between(1, 16000);
            Chain(indent + "PlayRange 0 " + std::to_string(end), "PlayRange",
                  {ToVariant(0L), ToVariant(end)});
            break;
        }
        case 2:
            Chain(indent + "Recorder", "Recorder", {});
            break;
        case 3:
            Chain(indent + "OpenFile chain.wav", "OpenFile", {ToVariant(SysAllocString(L"chain.wav"))});
            break;
        default:
            Prompt(indent);
        }
        --m_chainDepth;
    }

    /// The next prompt: a stream of samples of its own, whose take is written under a name of its own.
    void Prompt(const std::string& indent)
    {
        const bool bAlone = m_accounts->LeavesNoTake();
        const std::string file = "prompt" + std::to_string(++m_prompts) + ".wav";
        const bool bNamed = NameTake(indent, file);
        m_accounts->NameTake(bAlone && bNamed ? file : std::string());
        const HostBytes format{std::string(kStreamFormat)};
        if (Chain(indent + "RealTimePlay", "RealTimePlay", {ToVariant(&format.variant)}) != kOk)
            return;
        const Samples samples = Noise(m_chain.Between(200, 1800), m_prompts);
        const Bytes bytes = WavBytes(samples);
        const HostBytes piece(bytes);
        BeginStep(indent + "AppendPlayData of " + std::to_string(samples.size()) + " samples");
        Invoke("AppendPlayData", {ToVariant(&piece.variant), ToVariant(static_cast<long>(bytes.size()))});
        m_accounts->Streams(file, static_cast<long>(samples.size()),
                            static_cast<long>(bytes.size() - 2 * samples.size()));
        BeginStep(indent + "FinishAppendData");
        Invoke("FinishAppendData", {});
        BeginStep(indent + "wait for the prompt to play out, taking messages");
        for (const DWORD start = GetTickCount();
             GetTickCount() - start < kPromptMs && m_control->dispatch && m_accounts->TakeRuns();) {
            DispatchSome();
            Sleep(1);
        }
    }

    /// False when the control has not taken the name, as when memory has run out.
    bool NameTake(const std::string& indent, const std::string& file)
    {
        const HostBytes name{std::string("OriRecordFile")}, value{file};
        BeginStep(indent + "SetParam OriRecordFile " + file);
        return Invoke("SetParam", {ToVariant(&name.variant), ToVariant(&value.variant)}) == kOk;
    }

    /// As a host that ends the take when it hears silence does, or that plays back what it has so far.
    void ChainFromSoundIn(char* data, long bytes)
    {
        if (!Chains(4))
            return;
        const std::string indent(2 * m_depth + 2, ' ');
        ++m_chainDepth;
        if (m_chain.OneIn(2)) {
            const long end = m_chain.Between(1, 16000);
            Chain(indent + "PlayRange 0 " + std::to_string(end), "PlayRange",
                  {ToVariant(0L), ToVariant(end)});
        } else {
            EndTheTake(indent, data, bytes);
        }
        --m_chainDepth;
    }

    /// Marks the block before or after the stop, which may have ended the take with the block in it.
    void EndTheTake(const std::string& indent, char* data, long bytes)
    {
        const auto mark = static_cast<std::uint8_t>(0x20 + m_marks % 0x30);
        const std::string file = "answer" + std::to_string(++m_marks) + ".wav";
        const bool bMarkFirst = m_chain.OneIn(2);
        const char* stop = m_chain.Pick({"StopRecord", "StopPlay", "Clean"});
        m_accounts->NameTake(NameTake(indent, file) ? file : std::string());
        const bool bRan = m_accounts->TakeRuns();
        if (bMarkFirst)
            std::fill_n(data, bytes, mark);
        BeginStep(indent + stop + (bMarkFirst ? ", the block marked before" : ", then the block marked"));
        Invoke(stop, {});
        if (!bMarkFirst)
            std::fill_n(data, bytes, mark);
        if (bRan && m_control->dispatch)
            m_accounts->Marked(file, mark, bytes, stop);
    }

    /// A start chained from a handler, whose answer the accounts check.
    std::optional<long> Chain(const std::string& step, const std::string& name,
                              std::vector<VARIANT> arguments)
    {
        BeginStep(step);
        return Invoke(name, std::move(arguments), true);
    }

    /// A call of the host's own, with the accounts kept. Its answer, if a number.
    std::optional<long> Invoke(const std::string& name, std::vector<VARIANT> arguments, bool bChained = false)
    {
        if (!m_control->dispatch)
            return std::nullopt;
        EventAccounts::Call accounted(*m_accounts, name, bChained);
        unique_variant answer;
        const HRESULT result =
            m_control->Invoke(Named(name).id, DISPATCH_METHOD, std::move(arguments), &answer);
        EXPECT_NE(result, E_UNEXPECTED) << name;
        if (FAILED(result) || answer.vt != VT_I4)
            return std::nullopt;
        accounted.Answered(answer.lVal);
        return answer.lVal;
    }

    /// Stops whatever plays or records, and takes messages until the events have all come, for the accounts.
    void Settle()
    {
        FailAllocation(0);
        BeginStep("stop everything, and take messages until no event comes");
        const OutermostCall call;
        m_callbacks = 0;
        // The first StopPlay may end a stream, the second a playback of its buffers.
        for (const char* name : {"StopPlay", "StopRecord", "StopPlay"})
            Invoke(name, {});
        const DWORD start = GetTickCount();
        for (m_lastEventTick = start; m_control->dispatch && GetTickCount() - m_lastEventTick < kQuietMs;) {
            if (GetTickCount() - start > kSettleMs) {
                ADD_FAILURE() << "events still came " << kSettleMs << " ms after everything was stopped";
                return;
            }
            DispatchSome();
            Sleep(1);
        }
    }

    /// Sleeps or pumps messages for longer than a block lasts, so that blocks come faster than the host takes
    /// them. Not a step: a call that never returns would fill the steps shown with these.
    void TakeLongerThanABlock()
    {
        if (!m_control->dispatch)
            return;
        const long blockMs = BlockMs();
        const DWORD lengthMs = m_later.Between(blockMs + 1, 2 * blockMs);
        if (m_later.OneIn(2)) {
            Sleep(lengthMs);
            return;
        }
        for (const DWORD start = GetTickCount(); GetTickCount() - start < lengthMs;) {
            DispatchSome();
            Sleep(1);
        }
    }

    /// The block length, as far as a wait a few blocks long stays short; without a throw, memory or none.
    long BlockMs()
    {
        constexpr long kUsualMs = 50;
        unique_variant answer;
        if (FAILED(m_control->Invoke(Named("GetBufferLenInMs").id, DISPATCH_METHOD, {}, &answer)) ||
            answer.vt != VT_I4)
            return kUsualMs;
        return std::clamp(answer.lVal, 1L, kLongestBlockMs);
    }

    /// What a host that listens back to its take may do, and what stops the player with blocks waiting.
    void StopOrPlayTheTake(int depth)
    {
        const bool bPlay = m_later.OneIn(2);
        std::vector<VARIANT> arguments =
            bPlay ? std::vector{ToVariant(0L), ToVariant(m_later.Between(1, 4000))} : std::vector<VARIANT>{};
        const std::string name = bPlay ? "PlayRange" : "StopPlay";
        BeginStep(std::string(2 * depth, ' ') + name +
                  (bPlay ? " 0 " + std::to_string(arguments[1].lVal) : ""));
        Invoke(name, std::move(arguments));
    }

    /// A slow host that went on acting from its handlers would, sooner or later, stop the take that keeps a
    /// call going.
    bool IsActive() const { return m_stepsLeft > 0 && (!m_bSlow || m_callbacks <= m_callbacksActive); }

    void Interfere(const std::string& where)
    {
        if (!IsActive() || !m_dice.OneIn(3))
            return;
        ++m_depth;
        Note("in " + where);
        for (long steps = m_dice.Between(1, 4); steps > 0; --steps)
            Step();
        if (m_dice.OneIn(40)) {
            Note("release");
            const EventAccounts::Call accounted(*m_accounts, "release");
            m_control->Release();
        }
        --m_depth;
    }

    static inline WildHost* s_current = nullptr;
    static inline DWORD s_hostThread = 0;
    static inline std::vector<Member> s_members; // of every control alike

    Dice& m_dice;
    const bool m_bShortOfMemory = m_dice.OneIn(3);
    bool m_bInFamine = false;
    std::unique_ptr<Control> m_control;
    int m_stepsLeft = kStepsPerRound;
    int m_depth = 0;
    std::optional<EventAccounts> m_accounts;
    DWORD m_lastEventTick = 0;

    // Apart from the round's own dice, so that the rounds of before roll as they did.
    Dice m_later = LaterDice();
    const bool m_bSlow = m_later.OneIn(4);
    const long m_callbacksActive = m_later.Between(5, 40);
    long m_callbacks = 0; // in the current call from the host's loop

    // And apart from those.
    Dice m_waits = LaterDice(1);
    const bool m_bWaiting = m_waits.OneIn(3);
    int m_waitsLeft = 0; // in the current call from the host's loop

    // And apart from those again.
    Dice m_chain = LaterDice(2);
    const bool m_bChaining = m_chain.OneIn(3);
    int m_chainDepth = 0;
    int m_prompts = 0;
    int m_marks = 0;
};

TEST(ExtremeBounds, AreDrawnIntoOrRefused)
{
    RunRounds(1, [](Dice&) {
        const Control control(161, 80);
        const Canvas canvas(50, 50);
        constexpr long kEdges[] = {LONG_MIN, -(1 << 30),    -(1 << 27), -1,      0,
                                   1,        (1 << 27) - 1, 1 << 30,    LONG_MAX};
        for (const long from : kEdges) {
            for (const long to : kEdges) {
                for (const RECT& bounds : {RECT{from, 0, to, 3}, RECT{0, from, 3, to}}) {
                    BeginStep("draw " + testing::PrintToString(bounds));
                    const HRESULT result =
                        OleDraw(control.dispatch.Get(), DVASPECT_CONTENT, canvas.Dc(), &bounds);
                    EXPECT_TRUE(result == S_OK || result == OLE_E_INVALIDRECT) << result;
                }
            }
        }
    });
}

// The devices keep their own time, so a seed that fails may need several tries to fail again. Each round also
// keeps the accounts of the events, and fails when one of them is broken.
TEST(RandomCallsLoopback, NeverCrashOrHangAndLeaveNoTempFile)
{
    RunRounds(12, [](Dice& dice) {
        const FakeMixer mixer(ControlModule());
        const TempFolder folder;
        const InFolder inFolder(folder);
        WildHost(dice).Run();
        for (const auto& entry : std::filesystem::recursive_directory_iterator("temp"))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " is left";
    });
    std::printf(
        "%ld calls, %ld rounds with a slow host, %ld with one that waits in its handlers, %ld with one that "
        "chains work from them; %ld blocks and %ld playbacks accounted for, %ld takes of streams and %ld "
        "marked blocks looked for where they were written; %ld events left out where the host nested its "
        "handlers so deep\n",
        g_calls, g_slowRounds, g_waitingRounds, g_chainingRounds, EventAccounts::BlocksCounted(),
        EventAccounts::PlaybacksCounted(), EventAccounts::TakesChecked(), EventAccounts::MarksChecked(),
        EventAccounts::HostNestedTooDeep());
}

} // namespace
