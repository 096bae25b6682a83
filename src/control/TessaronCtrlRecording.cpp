// The start and the end of a take, whether the microphone, a stream or the host's pushes feed it.
#include "control/TessaronCtrl.h"

#include "audio/AudioExport.h"

namespace {

constexpr long kDefaultCutoffLevel = 30000;
// The round of rest of the host's call from which nothing that a handler tries starts.
constexpr int kRefusingRound = 2;

} // namespace

bool CTessaronCtrl::MayStart(const char* method) const
{
    if (m_nRestRound < kRefusingRound && !m_bEndOfRestStart)
        return true;
    // The host is answered otherwise than it asked, so this shows at the shipped log level.
    LOG_WARN("%s | refused: what the handler starts is stopped again by the call that it came from", method);
    return false;
}

/// A handler that asks, while a take's last blocks are being stored, for what must end it leaves that to the
/// call that is ending it and changes nothing. Ending it again there would take the next block that waits
/// inside itself, and so on for every block that waits.
bool CTessaronCtrl::LeavesEndToCaller(const char* method) const
{
    if (!IsCollecting())
        return false;
    // A start is refused here, so this shows at the shipped log level as the other refusals do.
    LOG_WARN("%s | the take is being ended by the call that this one came from", method);
    return true;
}

/// A call from a block that the host holds, in the sound-in callback or as the left channel, that would store
/// that block, by ending the take or by delivering what the recorder owes, leaves that until the block is
/// stored: inside the call it would be kept as it came, not as the host leaves it. The caller has stopped the
/// take's device, so that nothing comes after the blocks that wait.
bool CTessaronCtrl::LeavesToBlockInHand(AfterBlock owed, const char* method)
{
    if (m_nBlocksInHand == 0)
        return false;
    LOG_INFO("%s | done once the block that the host holds is stored", method);
    m_nAfterBlock = std::max(m_nAfterBlock, owed);
    m_nAfterBlockTake = m_nTake;
    return true;
}

/// What would end the take and start something new is refused from a block that the host holds, whose take
/// cannot end before that block is stored.
bool CTessaronCtrl::RefusesInHand(const char* method) const
{
    if (m_nBlocksInHand == 0)
        return false;
    LOG_WARN("%s | refused: the take cannot end while the host holds one of its blocks", method);
    return true;
}

/// Nothing when the host has set a width or a rate that cannot be recorded.
std::optional<WAVEFORMATEX> CTessaronCtrl::RecordFormat() const
{
    if ((m_SampleWidth == 8 || m_SampleWidth == 16) && m_RecSamplesPerSec > 0)
        return PcmFormat(m_RecSamplesPerSec, m_SampleWidth);
    LOG_ERROR("CTessaronCtrl::RecordFormat() | cannot record %ld Hz, %ld bits", m_RecSamplesPerSec,
              m_SampleWidth);
    return std::nullopt;
}

long CTessaronCtrl::Recorder()
{
    LOG_DEBUG("CTessaronCtrl::Recorder() | ");
    if (LeavesEndToCaller("CTessaronCtrl::Recorder()") || RefusesInHand("CTessaronCtrl::Recorder()") ||
        !MayStart("CTessaronCtrl::Recorder()"))
        return FALSE;
    BringToRest([this] { ClearForTake(); });
    if (const auto format = RecordFormat(); format && StartRecorder(*format)) {
        m_nStatus = Status::Recording;
        return TRUE;
    }
    LOG_ERROR("CTessaronCtrl::Recorder: record to buffer failed.\n");
    return FALSE;
}

/// The ring comes before the take, which a recorder that does not start, for want of a device or of memory,
/// ends again: nothing may wait for blocks that never come.
bool CTessaronCtrl::StartRecorder(const WAVEFORMATEX& format)
{
    const long blockBytes = WholeSampleBytes(std::int64_t{m_nBufferLenInMs} * format.nAvgBytesPerSec / 1000);
    if (blockBytes <= kMaxBlockBytes)                             // else the recorder refuses, and says why
        ResetRing(m_RecordedBlocks, 2 * std::size_t(blockBytes)); // both channels

    bool bStarted = false;
    const scope_exit undo([this, &bStarted] {
        if (!bStarted)
            LeaveRecordView();
    });
    BeginTake(format);
    m_nRecBufferSize = m_nBufferLenInBytes = blockBytes;
    bStarted = m_pWaveIn->Record(&m_wfx, &m_WaveInMixerDevId);
    return bStarted;
}

/// Ends whatever plays or records, closes the file and drops the record data.
void CTessaronCtrl::ClearForTake()
{
    if (m_nPlayMode == PlayMode::Stream || ShowsPlayback())
        StopPlay();
    if (m_bIsFileLoaded)
        Close();
    Clean();
}

void CTessaronCtrl::BeginTake(const WAVEFORMATEX& format)
{
    ++m_nStarts;
    m_wfx = format;
    Store().SetRecordDataFormat(format);
    m_bBufferLenFixed = true;
    m_bIsRecording = true;
    m_nRecorder = RecorderState::Running;
    m_bTwoChannelTake = m_RealTimePlayRecordTwoChannelUserProcessData;
    m_BlockAssembly.Clear();
    if (m_CutoffLevel == kNone) {
        LOG_WARN("CTessaronCtrl::Recorder() | m_CutoffLevel is not set. Set default to 30000.");
        m_CutoffLevel = kDefaultCutoffLevel;
    }

    m_draw.m_bDrawFromBuffer = false;
    m_draw.m_bBufferMode = true;
    ShowWholeTrack();
    m_bRecordStartPending = true;
    m_bWaveDCReady = false;
    m_nRollingFilled = 0;
    UpdateDisplay();
}

void CTessaronCtrl::LeaveRecordView()
{
    m_bIsRecording = m_bTwoChannelTake = false;
    m_nRecorder = RecorderState::Off;
    m_draw.m_bBufferMode = m_draw.m_bDrawFromBuffer = false;
    UpdateDisplay();
}

long CTessaronCtrl::PauseRecorder()
{
    LOG_DEBUG("CTessaronCtrl::PauseRecorder() | ");
    if (m_nRecorder != RecorderState::Running)
        return kOk;
    m_pWaveIn->StopRecording();
    m_nRecorder = RecorderState::Paused;
    m_nStatus = Status::RecordPaused;
    UpdateDisplay();
    if (!LeavesToBlockInHand(AfterBlock::Deliver, "CTessaronCtrl::PauseRecorder()"))
        m_Notices.Deliver(m_RecorderNotice);
    return kOk;
}

long CTessaronCtrl::StopRecord()
{
    LOG_DEBUG("CTessaronCtrl::StopRecord() | ");
    if (m_nPlayMode == PlayMode::Stream)
        return TRUE;
    LOG_INFO("CTessaronCtrl::StopRecord() | m_bIsRecording: %s", m_bIsRecording ? "true" : "false");
    if (!m_bIsRecording)
        return FALSE;
    if (HasEndedTake()) {
        // Ending it again would save it under the name that the host has given the next take since.
        LOG_INFO("CTessaronCtrl::StopRecord() | the take has ended already");
        return FALSE;
    }
    return LeavesEndToCaller("CTessaronCtrl::StopRecord()") ? TRUE : EndRecording();
}

long CTessaronCtrl::EndRecording()
{
    m_pWaveIn->StopRecording();
    NameEndingTake();
    if (LeavesToBlockInHand(AfterBlock::End, "CTessaronCtrl::StopRecord()"))
        return TRUE;
    if (!CollectTake(m_RecorderNotice))
        return TRUE;
    if (std::exchange(m_bTwoChannelTake, false))
        m_RealTimePlayRecordTwoChannelUserProcessData = false;
    const long saved = FinishTake(false);
    return saved == kOk ? TRUE : saved;
}

/// Stores all that the stopped device of `stopped` has left, down to a last short block. False when a handler
/// has ended the take meanwhile. A handler that merely asks for the stop again leaves it to this call, or a
/// host that does so at every block would nest once for each block that was waiting.
bool CTessaronCtrl::CollectTake(CNoticeQueue::CStanding& stopped)
{
    const unsigned take = m_nTake;
    const scope_exit done(
        [this, outer = std::exchange(m_nCollectedTake, take)] { m_nCollectedTake = outer; });
    m_Notices.Deliver(stopped);
    const auto storeNext = [this] { DrawFromBuffer(m_BlockAssembly.Take(Store().GetRecordBlockBytes())); };
    while (take == m_nTake && m_BlockAssembly.Holds(1)) {
        // A block that finds no memory is lost, as one from the device is, and the take ends without the
        // rest: trying again could go on for as long as memory is short.
        if (!run_guarded("CTessaronCtrl::CollectTake()", storeNext))
            break;
    }
    return take == m_nTake;
}

/// Saves the take and opens it for editing, or goes on showing its buffers, and then fires the EndPlay of a
/// stream that has played out. Should a handler of the reports on the way take the end over, that call does
/// all of this, the EndPlay too, before it starts anything. The result is the save's. Nothing that fails for
/// want of memory stops the end on its way: a take that cannot be saved stays in the buffers, and one that
/// cannot be opened again stays in its file.
long CTessaronCtrl::FinishTake(bool bAlwaysReopen)
{
    const unsigned take = m_nTake;
    NameEndingTake();
    // Pushed data may end with a file open, which a recording or a stream would have closed as it started. A
    // take that is to be opened closes it first, so that what its end reports, and the cursor that it opens
    // with, are its own. Should that fail for want of memory, the end goes on all the same.
    if (m_bIsFileLoaded && (bAlwaysReopen || m_SaveTempFileForEdit)) {
        run_guarded("CTessaronCtrl::FinishTake() | the open file", [this] { Close(); });
        if (take != m_nTake)
            return kOk;
    }
    ResetRecordView();
    if (take != m_nTake)
        return kOk;
    ++m_nTake;
    const EndingTake ending = *std::exchange(m_EndingTake, std::nullopt);
    const std::string& file = ending.file;
    m_nRecorder = RecorderState::Off;
    m_nStatus = Status::Resting;

    const long saved = ending.bNamed ? result_or(kOutOfMemory, "CTessaronCtrl::FinishTake()",
                                                 [&] { return SaveRecordFile(file); })
                                     : kOutOfMemory;
    m_bTakeSaved = saved == kOk;
    // When nothing was written under the name that the host gave, it is still the next take's.
    if (!m_bTakeSaved || RecordLength() == 0)
        m_bOriRecordFile |= ending.bHostsName;
    const bool bReopen = bAlwaysReopen || std::exchange(m_SaveTempFileForEdit, true);
    if (RecordLength() == 0) {
        LeaveRecordView();
    } else if (m_bTakeSaved && bReopen) {
        LeaveRecordView();
        m_bHasRecordedData = true;
        run_guarded("CTessaronCtrl::FinishTake() | the take is saved, not opened", [&] { Open(file); });
    } else {
        // After a failed save these buffers are the only copy, which SaveFile() can still rescue.
        m_draw.m_bBufferMode = m_draw.m_bDrawFromBuffer = true;
        UpdateDisplay();
    }
    if (ending.bEndPlay)
        FireEvent(kEventEndPlay);
    return saved;
}

/// Stops the take, a recording or a stream, and stores it.
long CTessaronCtrl::EndTake()
{
    return m_nPlayMode == PlayMode::Stream ? StopStream() : EndRecording();
}

void CTessaronCtrl::ResetRecordView()
{
    // A handler that ends the take from one of these events is not told again.
    if (std::exchange(m_bResettingView, true))
        return;
    const scope_exit done([this] { m_bResettingView = false; });
    // The take ends all the same when the view cannot be shown anew for want of memory.
    run_guarded("CTessaronCtrl::ResetRecordView()", [this] {
        ShowWholeTrack();
        m_draw.SetBufferZoomFactor();
        SetSelectRange(0, 0);
    });
}

/// The end of the take has come: it goes to the file that the host has named by now, and a name that a
/// handler sets while its last blocks are stored, or its end is reported, is the next take's. A take that
/// ended before, whose save failed and whose buffers a method now drops, goes to a temp file: the host's
/// name is for a take whose end is still to come. What the end owes is noted before the name is made, which
/// needs memory: a name that cannot be made now is made at the next call, and the host's stays until then.
void CTessaronCtrl::NameEndingTake(bool bPlayedOut)
{
    if (!m_EndingTake || m_EndingTake->take != m_nTake)
        m_EndingTake = EndingTake{m_nTake, {}};
    m_EndingTake->bEndPlay |= bPlayedOut;
    if (m_EndingTake->bNamed)
        return;
    run_guarded("CTessaronCtrl::NameEndingTake()", [this] {
        const bool bHostsName = m_bOriRecordFile && !HasEndedTake();
        m_EndingTake->file = bHostsName ? m_strOriRecordFile : NewTempName("Record_");
        m_EndingTake->bHostsName = bHostsName;
        m_EndingTake->bNamed = true;
        m_bOriRecordFile &= !bHostsName;
    });
}

/// A played stream's end comes on the player's thread, once its last block has played: from then on
/// CurrentStatus reads 3, and a name that the host sets, polling or from the handlers of the blocks that
/// still wait, is the next take's, however much later the end is taken.
void CTessaronCtrl::NameStreamThatHasPlayedOut()
{
    if (m_nPlayMode == PlayMode::Stream && m_bStreamEndOwed)
        NameEndingTake(true);
}

/// OriRecordFile then names the file of the take, unless the host has named the next one.
long CTessaronCtrl::SaveRecordFile(const std::string& file)
{
    // Copied first: a take that has been written is not reported as failed for want of memory after that.
    std::string name = file;
    const long saved = ExportAudio({Store(), false, {}}, file);
    if (saved == kOk && !m_bOriRecordFile)
        m_strOriRecordFile = std::move(name);
    return saved;
}

long CTessaronCtrl::Clean()
{
    LOG_DEBUG("CTessaronCtrl::Clean() | ");
    if (LeavesEndToCaller("CTessaronCtrl::Clean()"))
        return TRUE;
    if (m_nBlocksInHand > 0) {
        // The take's end waits for the block that the host holds, and the rest of this call with it.
        EndTake();
        LeavesToBlockInHand(AfterBlock::Clean, "CTessaronCtrl::Clean()");
        return TRUE;
    }
    // Saving a take once more would use up the file name that the host has set for the next one. A take
    // that cannot be saved under the host's name goes to a temp file at the second try.
    BringToRest([this] {
        for (int tries = 0; tries < 2; ++tries) {
            if (m_nPlayMode == PlayMode::Stream)
                StopStream();
            else if (HasUnsavedTake())
                EndRecording();
        }
        if (IsPlayerInUse())
            StopPlayback();
    });

    ++m_nTake;
    LeaveRecordView();
    m_nStageBlocks = 0;
    if (RecordLength() == 0) {
        LOG_INFO("CTessaronCtrl::Clean no Recording Data in the Buffer!");
        return FALSE;
    }

    ShowWholeTrack();
    Store().FreeVector();
    m_draw.ClearRealTimeData();
    m_CutOffBuffer.clear();
    m_bHasRecordedData = false;
    if (m_bIsFileLoaded)
        Close();
    else
        m_draw.CloseWavFile(); // forgets the zoom and the selection of the buffers
    return TRUE;
}
