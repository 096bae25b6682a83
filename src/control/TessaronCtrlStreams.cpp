// Audio that the host hands over: pushed blocks, and streams that are recorded while they are heard.
#include "control/TessaronCtrl.h"

#include "control/HostArray.h"
#include "control/StreamHeader.h"
#include "util/Numbers.h"
#include "util/Saturate.h"
#include "util/Text.h"

namespace {

constexpr long kBlocksPerPushedPlay = 8;
constexpr int kStreamBlocks = 5;
constexpr UINT kStreamBlockBytes = 640;

/// The ranges that SetNewBufferData() plays. They run on across takes and controls.
struct {
    CLock lock;
    long count = 0;
    long start = 0;
    std::optional<long> end;
} s_NewBufferPlay;

/// Counts a pushed block of `samples`; after every eighth, the range to play.
std::optional<std::pair<long, long>> CountNewBuffer(long samples)
{
    auto& [lock, count, start, end] = s_NewBufferPlay;
    CAutoLock __lock(&lock);
    end = saturate(std::int64_t{end.value_or(samples)} + samples);
    if (++count < kBlocksPerPushedPlay)
        return std::nullopt;
    count = 0;
    return std::pair(std::exchange(start, saturate(std::int64_t{*end} + samples)), *end);
}

/// Nothing for any format but 16-bit mono PCM at 8000 or 16000 Hz.
std::optional<WAVEFORMATEX> ParseStreamFormat(const std::string& text)
{
    sp::attr_vals values;
    sp::str_to_attr_vals(text, values, 1, false);
    const auto number = [&](const char* key) { return scan_int(values[key]).value_or(0); };
    const int rate = number("__SAMPLERATE_STR__");
    if (number("__KIND_STR__") != 1 || (rate != 16000 && rate != 8000) || number("__BITRATE_STR__") != 16 ||
        number("__CHANNLES_STR__") != 1)
        return std::nullopt;
    return PcmFormat(rate, 16);
}

std::span<const std::uint8_t> AsBytes(const char* data, long bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(bytes)};
}

} // namespace

/// Makes the record buffers the shown data. Buffers that are held keep their format and their length.
long CTessaronCtrl::BeginPush(const char* pBufData, long bytes)
{
    if (bytes <= 0)
        return kBadSize;
    if (!pBufData)
        return kNullPointer;
    const auto format = RecordFormat();
    if (!format || Store().GetRecordBlockBytes() > kMaxBlockBytes)
        return kFailed;

    if (Store().GetBuffNums() == 0 && !m_bIsRecording)
        Store().SetRecordDataFormat(*format);
    if (!m_bIsFileLoaded)
        m_wfx = Store().GetRecordDataFormat();
    m_bIsRecording = m_draw.m_bBufferMode = true;
    m_draw.m_bDrawFromBuffer = false;
    return kOk;
}

long CTessaronCtrl::SetNewBufferData(char* pBufData, long bufLen)
{
    LOG_DEBUG("CTessaronCtrl::SetNewBufferData() | ");
    if (const long result = BeginPush(pBufData, bufLen); result != kOk)
        return result;

    const long blockBytes = Store().GetRecordBlockBytes();
    const auto data = AsBytes(pBufData, std::min(bufLen, blockBytes));
    if (const long result = Store().AddBufferToVector(PadToBlock({data.begin(), data.end()})); result != kOk)
        return result;
    if (const auto range = CountNewBuffer(blockBytes / 2))
        PlayRange(range->first, range->second);
    return kOk;
}

void CTessaronCtrl::SetBufferData(char* pBufData, long nBufLen)
{
    LOG_DEBUG("CTessaronCtrl::SetBufferData() | ");
    if (BeginPush(pBufData, nBufLen) != kOk)
        return;

    const long blockBytes = Store().GetRecordBlockBytes();
    const long before = m_nStageBlocks;
    m_cStageBuf.Append(AsBytes(pBufData, nBufLen));
    while (m_cStageBuf.Holds(blockBytes) && Store().AddBufferToVector(m_cStageBuf.Take(blockBytes)) == kOk)
        ++m_nStageBlocks;

    // From the call that completes the eighth block up to the one that completes the ninth.
    if (m_nStageBlocks == kBlocksPerPushedPlay ||
        (before < kBlocksPerPushedPlay && m_nStageBlocks > kBlocksPerPushedPlay)) {
        PlayRange(0, kBlocksPerPushedPlay * blockBytes / 2);
    }
}

long CTessaronCtrl::RealTimePlay(VARIANT* pPlayParam)
{
    LOG_DEBUG("CTessaronCtrl::RealTimePlay(pParamNameVAT:0X%x) | ", log_address(pPlayParam));
    if (LeavesEndToCaller("CTessaronCtrl::RealTimePlay()") ||
        RefusesInHand("CTessaronCtrl::RealTimePlay()") || !MayStart("CTessaronCtrl::RealTimePlay()"))
        return kFailed;
    BringToRest([this] {
        StopPlay();
        if (HasUnsavedTake())
            StopRecord();
        if (m_bIsFileLoaded)
            Close();
    });

    const CHostArray parameters(pPlayParam);
    if (!parameters)
        return kNullPointer;
    const auto format = ParseStreamFormat(parameters.Text());
    if (!format) {
        LOG_ERROR("CTessaronCtrl::RealTimePlay() | now just support admpcm");
        return kBadArgument;
    }

    LOG_DEBUG("CTessaronCtrl::Recorder() | ");
    BringToRest([this] { ClearForTake(); });
    m_bStreamEndOwed = false;
    if (!m_RealTimePlayForRecord)
        ResetRing(m_StreamedBlocks, kStreamBlockBytes);
    if (std::int64_t{format->nAvgBytesPerSec / 1000} * m_nBufferLenInMs > kMaxBlockBytes ||
        (!m_RealTimePlayForRecord &&
         !m_RealTimeWaveOut.Play(&*format, TRUE, kStreamBlocks, kStreamBlockBytes))) {
        LOG_ERROR("CTessaronCtrl::RealTimePlay() | the stream did not start");
        return kFailed;
    }

    BeginTake(*format);
    SizeBlockForFormat();
    m_nSamplesPerSec = m_RecSamplesPerSec = format->nSamplesPerSec;
    m_SampleWidth = format->wBitsPerSample;
    m_nStreamInput = m_RealTimePlayForRecord ? StreamInput::RecordOnly : StreamInput::Played;
    m_bFirstAppend = true;
    m_nPlayMode = PlayMode::Stream;
    m_nStatus = Status::Playing;
    return kOk;
}

long CTessaronCtrl::AppendPlayData(VARIANT* pDataPtr, long nDataLength)
{
    LOG_DEBUG("CTessaronCtrl::AppendPlayData(pDataPtr:0X%x) | ", log_address(pDataPtr));
    {
        const CHostArray source(pDataPtr);
        if (!source)
            return kNullPointer;
        if (nDataLength < 0)
            return kBadSize;
        if (nDataLength > source.Size())
            return kBadArgument;

        std::span<const std::uint8_t> piece = source.Bytes().first(nDataLength);
        switch (m_nStreamInput) {
        case StreamInput::None:
            LOG_WARN("CTessaronCtrl::AppendPlayData() | no stream is open");
            return kOk;
        case StreamInput::Played:
            if (!piece.empty() && std::exchange(m_bFirstAppend, false))
                piece = piece.subspan(StreamHeaderLength(piece));
            return m_RealTimeWaveOut.AppendData(piece.data(), piece.size());
        case StreamInput::RecordOnly:
            if (!run_guarded("CTessaronCtrl::AppendPlayData()", [&] { m_BlockAssembly.Append(piece); }))
                return kOutOfMemory;
        }
    }
    // A piece from a handler joins those that the outer call is working through, so that a host which
    // answers each block with the next one does not nest.
    if (!std::exchange(m_bAssembling, true)) {
        const scope_exit done([this] { m_bAssembling = false; });
        AssembleBlocks({});
    }
    return kOk;
}

long CTessaronCtrl::FinishAppendData()
{
    if (m_nStreamInput != StreamInput::RecordOnly)
        return m_RealTimeWaveOut.FinishAppend();
    // Nothing plays it, so it has played out now. It shows as a take until it is stored, which a block in
    // the host's hands may defer.
    NameEndingTake(true);
    StopStream();
    return kOk;
}

/// Stores the rest of a stream whose player has stopped. False when a handler has ended it meanwhile.
bool CTessaronCtrl::CloseStream()
{
    m_nStreamInput = StreamInput::None;
    if (!CollectTake(m_StreamNotice) || m_nPlayMode != PlayMode::Stream)
        return false;
    m_nPlayMode = PlayMode::None;
    m_nStatus = Status::Resting;
    m_RealTimePlayForRecord = m_RealTimePlayRecordTwoChannelUserProcessData = m_bTwoChannelTake = false;
    return true;
}

/// The one end of a stream, whoever takes it: the message loop, a call or a stop. The blocks that wait and
/// the take come first, the take under the name in force now; only then, for a stream that has played out,
/// the EndPlay, so that its handler finds the control at rest and whatever it starts starts afresh. A
/// stream cut short ends without one.
long CTessaronCtrl::StopStream()
{
    const long stopped = m_RealTimeWaveOut.Stop();
    // Read once the player's thread has gone, which tells its end before it leaves, and kept while the
    // blocks are stored: the stream is over for their handlers too.
    NameEndingTake(m_bStreamEndOwed);
    const bool bPlayedOut = m_EndingTake->bEndPlay;
    if (LeavesToBlockInHand(AfterBlock::End, "CTessaronCtrl::StopStream()")) {
        // What the host appends from there would come after the blocks that wait.
        m_nStreamInput = StreamInput::None;
        return stopped;
    }
    const bool bClosed = CloseStream();
    m_bStreamEndOwed = false;
    if (bClosed)
        FinishTake(!bPlayedOut);
    return stopped;
}

void CTessaronCtrl::SetPlayVolThreshold(float gain)
{
    m_PlayVolThreshold = gain;
    m_RealTimeWaveOut.SetVolume(gain);
}
