#include "control/EventAccounts.h"

#include "control/Rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

/// The calls that end a take of the microphone, a stream, or either: the blocks that the take owes may come
/// inside them, and so inside a handler that made them.
struct Stop {
    const char* name;
    bool bMicrophone;
    bool bStream;
};
constexpr Stop kStops[] = {
    {"StopRecord", true, false},       {"PauseRecorder", true, false}, {"StopPlay", false, true},
    {"FinishAppendData", false, true}, {"Clean", true, true},          {"OpenFile", true, true},
    {"Recorder", true, true},          {"RealTimePlay", true, true},   {"PlayWithFormat", true, true},
    {"release", true, true},
};

/// The calls that may drop the record buffers, after which the blocks are counted from 1 again.
constexpr const char* kDroppingBuffers[] = {"Clean", "OpenFile", "Recorder", "RealTimePlay",
                                            "PlayWithFormat"};
/// Pushed blocks are counted with the others, but have no NewDataComing.
constexpr const char* kPushes[] = {"SetNewBufferData", "SetBufferData"};

constexpr std::pair<DISPID, const char*> kEventNames[] = {
    {EventAccounts::kSoundIn, "the sound-in callback"},
    {kEventEndPlay, "EndPlay"},
    {kEventChangeSelPos, "ChangeSelPos"},
    {kEventChangeShowPos, "ChangeShowPos"},
    {kEventNewDataComing, "NewDataComing"},
    {kEventIsPCM, "IsPCM"},
    {kEventNewDataEnergy, "NewDataEnergy"},
    {kEventRightChannelDataComing, "RightChannelDataComing"},
    {kEventLeftChannelDataComingCanChange, "LeftChannelDataComingCanChange"},
    {kEventRightChannelDataComingCanChange, "RightChannelDataComingCanChange"},
};

bool IsAmong(const std::string& name, std::span<const char* const> names)
{
    return std::ranges::any_of(names, [&](const char* other) { return name == other; });
}

} // namespace

EventAccounts::EventAccounts(Control& control, std::function<DISPID(std::string_view)> idOf)
    : m_control(control), m_idOf(std::move(idOf)), m_failedAtLastBlock(FailedAllocations()),
      m_failedAtLastPlayback(m_failedAtLastBlock)
{}

bool EventAccounts::IsBlockEvent(DISPID id)
{
    return id == kSoundIn || id == kEventNewDataComing || id == kEventNewDataEnergy ||
           id == kEventRightChannelDataComing || id == kEventLeftChannelDataComingCanChange ||
           id == kEventRightChannelDataComingCanChange;
}

// ---- Calls and handlers

EventAccounts::Call::Call(EventAccounts& accounts, std::string name) : m_accounts(accounts)
{
    m_accounts.m_restarts += IsAmong(name, kDroppingBuffers);
    m_accounts.m_pushes += IsAmong(name, kPushes);
    m_accounts.m_stack.push_back({std::move(name), true});
}

EventAccounts::Call::~Call()
{
    const std::string name = std::move(m_accounts.m_stack.back().what);
    m_accounts.m_stack.pop_back();
    m_accounts.m_restarts += IsAmong(name, kDroppingBuffers);
    m_accounts.m_pushes += IsAmong(name, kPushes);
    m_accounts.CallReturned(name, m_answer);
}

EventAccounts::Handler::Handler(EventAccounts& accounts, DISPID id, std::span<VARIANT> arguments)
    : m_accounts(accounts)
{
    Frame frame{NameOf(id), false, IsBlockEvent(id)};
    if (frame.bBlock) {
        frame.device = accounts.m_device;
        accounts.EnterBlockHandler(id, frame);
    }
    if (id == kEventNewDataComing && !arguments.empty() && arguments[0].vt == VT_I4)
        accounts.CountBlock(arguments[0].lVal);
    if (id == kEventEndPlay)
        accounts.PlaybackEnded();
    accounts.m_stack.push_back(std::move(frame));
}

EventAccounts::Handler::~Handler()
{
    m_accounts.m_stack.pop_back();
}

/// The only block handlers that may come inside another of the same device are those of the blocks that a
/// stop owes, inside that stop.
void EventAccounts::EnterBlockHandler(DISPID id, const Frame& frame)
{
    for (std::size_t at = m_stack.size(); at-- > 0;) {
        const Frame& outer = m_stack[at];
        if (outer.bCall) {
            const auto stop =
                std::ranges::find_if(kStops, [&](const Stop& each) { return outer.what == each.name; });
            const bool bStops = stop != std::end(kStops) &&
                                (frame.device == Device::Microphone ? stop->bMicrophone
                                 : frame.device == Device::Stream   ? stop->bStream
                                                                    : stop->bMicrophone || stop->bStream);
            if (bStops)
                return;
        } else if (outer.bBlock && outer.device == frame.device) {
            Break("nesting", "the handler of " + NameOf(id) + " of the " + NameOf(frame.device) +
                                 " came inside one of its own, with no stop of it between: " + Stack(at) +
                                 " > on " + NameOf(id));
            return;
        }
    }
}

void EventAccounts::CallReturned(const std::string& name, std::optional<long> answer)
{
    if (!answer)
        return;
    if (name == "Recorder" && *answer == TRUE)
        m_device = Device::Microphone;
    else if (name == "RealTimePlay" && *answer == 0)
        m_device = Device::Stream;
    else if (PlaybackStarted(name, *answer))
        PlaybackBegan(name);
}

void EventAccounts::Freeze(bool bFreeze)
{
    m_freezes = std::max(0, m_freezes + (bFreeze ? 1 : -1));
    if (m_freezes == 0)
        return;
    // Frozen events are not fired, nor ever fired later.
    m_bFrozenSinceLast = true;
    m_openPlaybacks.clear();
}

void EventAccounts::ReadLogLine(const char* line)
{
    char* kept = m_log[m_nLogLines++ % kLogLines];
    std::strncpy(kept, line, kLogLineBytes - 1);
    kept[std::strcspn(kept, "\r\n")] = 0;
    if (!std::strstr(line, " left out"))
        return;
    const auto blockHandlers =
        std::ranges::count_if(m_stack, [](const Frame& frame) { return frame.bBlock; });
    // A host may nest its handlers that deep on its own, calling from each what fires the next event.
    if (blockHandlers < 2)
        ++s_hostNestedTooDeep;
    else
        Break("left out", std::string(line, std::strcspn(line, "\r\n")) + ", with the host in " + Stack());
}

void EventAccounts::Close(bool bHeard)
{
    ForgiveLosses();
    if (!bHeard || m_freezes > 0 || m_openPlaybacks.empty())
        return;
    std::string which;
    for (const std::string& playback : m_openPlaybacks)
        which += "\n  " + playback;
    Break("EndPlay",
          std::to_string(m_openPlaybacks.size()) + " of " + std::to_string(m_roundPlaybacks) +
              " playbacks that calls started had no EndPlay once everything had stopped. Taking each "
              "EndPlay for the latest playback before it, those without one began by:" +
              which);
}

void EventAccounts::Break(const std::string& account, const std::string& what)
{
    if (std::ranges::find(m_broken, account) != m_broken.end())
        return;
    m_broken.push_back(account);
    std::string log;
    for (std::size_t line = m_nLogLines > kLogLines ? m_nLogLines - kLogLines : 0; line < m_nLogLines; ++line)
        log += std::string("\n    ") + m_log[line % kLogLines];
    ADD_FAILURE() << what << "\n  the control's last lines:" << log;
}

// ---- Blocks

void EventAccounts::CountBlock(long number)
{
    ++s_blocks;
    const long failed = FailedAllocations();
    const bool bExcused = m_pushes != m_pushesAtLast || m_bFrozenSinceLast || failed != m_failedAtLastBlock;
    const bool bRestarted = number <= m_lastNumber && m_restarts != m_restartsAtLast;
    const long expected = bRestarted ? 1 : m_lastNumber + 1;
    if (number > expected && !bExcused) {
        const std::string missing = number - 1 == expected ? "block " + std::to_string(expected)
                                                           : "blocks " + std::to_string(expected) + " to " +
                                                                 std::to_string(number - 1);
        Break("blocks",
              missing + " had no NewDataComing, and block " + std::to_string(number) + " had, in " + Stack());
    } else if (number < expected && !bExcused) {
        Break("blocks", "NewDataComing(" + std::to_string(number) + ") came after NewDataComing(" +
                            std::to_string(m_lastNumber) + ") with no call between that begins a take, in " +
                            Stack());
    }
    m_lastNumber = number;
    m_restartsAtLast = m_restarts;
    m_pushesAtLast = m_pushes;
    m_failedAtLastBlock = failed;
    m_bFrozenSinceLast = m_freezes > 0;
}

// ---- Playbacks

/// Whether a call that answered 0 started a playback: they also answer 0 when there is nothing to play. Only
/// what shows that it did counts, so a playback that ends as it starts may be missed.
bool EventAccounts::PlaybackStarted(const std::string& name, long answer)
{
    if (answer != 0)
        return false;
    // A playback that Play() starts shows, unless it has ended already.
    if (name == "Play" || name == "PlayWithFormat")
        return Read("CurrentStatus") == 1;
    // PlayRange() plays whenever there is data, even none of it.
    if (name == "PlayRange" || name == "PlayRangeInMs")
        return Read("CurrentStatus") == 0 || IsFileLoaded() || HasRecordBuffers();
    return false;
}

void EventAccounts::PlaybackBegan(const std::string& name)
{
    ForgiveLosses();
    if (m_freezes > 0)
        return;
    ++s_playbacks;
    ++m_roundPlaybacks;
    m_openPlaybacks.push_back(name + " in " + Stack());
}

/// An EndPlay is taken for the latest playback that lacks one, which is the one that the player holds: an
/// older one has been stopped or replaced without it. It may be the EndPlay of a playback that the host
/// cannot tell has started, and so hide a missing one, but never makes one seem missing.
void EventAccounts::PlaybackEnded()
{
    ForgiveLosses();
    if (!m_openPlaybacks.empty())
        m_openPlaybacks.pop_back();
}

void EventAccounts::ForgiveLosses()
{
    if (const long failed = FailedAllocations(); failed != m_failedAtLastPlayback) {
        m_failedAtLastPlayback = failed;
        m_openPlaybacks.clear();
    }
}

// ---- Reading the control

std::optional<double> EventAccounts::Read(const char* name)
{
    unique_variant value;
    if (!m_control.dispatch ||
        FAILED(m_control.Invoke(m_idOf(name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &value)) ||
        FAILED(VariantChangeType(&value, &value, 0, VT_R8)))
        return std::nullopt;
    return value.dblVal;
}

bool EventAccounts::IsFileLoaded()
{
    const HostBytes name(std::string("m_bIsFileLoaded"));
    const HostBytes value(16);
    long size = 16;
    unique_variant answer;
    return m_control.dispatch &&
           SUCCEEDED(m_control.Invoke(m_idOf("GetParam"), DISPATCH_METHOD,
                                      {ToVariant(&name.variant), ToVariant(&value.variant), ToVariant(&size)},
                                      &answer)) &&
           answer.vt == VT_I4 && answer.lVal == 0 && value.Text() == "1";
}

/// Which GetBufferData() copies only while there are record buffers to play.
bool EventAccounts::HasRecordBuffers()
{
    const std::optional<double> size = Read("GetRecBufferSize");
    if (!size || *size <= 0 || *size > 1 << 24)
        return false;
    std::vector<char> block(static_cast<std::size_t>(*size));
    VARIANT target{};
    target.vt = VT_BYREF | VT_I1;
    target.pcVal = block.data();
    unique_variant answer;
    return SUCCEEDED(m_control.Invoke(m_idOf("GetBufferData"), DISPATCH_METHOD, {ToVariant(0L), target},
                                      &answer)) &&
           answer.vt == VT_I4 && answer.lVal == 0;
}

// ---- Names

std::string EventAccounts::Stack(std::size_t from) const
{
    std::string stack;
    for (std::size_t at = from; at < m_stack.size(); ++at)
        stack += (at == from ? "" : " > ") +
                 (m_stack[at].bCall ? m_stack[at].what + "()" : "on " + m_stack[at].what);
    return stack.empty() ? "the host's loop" : stack;
}

std::string EventAccounts::NameOf(DISPID id)
{
    const auto known = std::ranges::find(kEventNames, id, &std::pair<DISPID, const char*>::first);
    return known != std::end(kEventNames) ? known->second : "event " + std::to_string(id);
}

std::string EventAccounts::NameOf(Device device)
{
    return device == Device::Microphone ? "microphone's take" : device == Device::Stream ? "stream" : "take";
}
