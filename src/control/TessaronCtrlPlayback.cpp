// Playing the open file or the record buffers.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

bool CTessaronCtrl::CanPlay() const
{
    return HasData() && !IsRecordingNow();
}

// A player's device stays open after the data, and says that it plays, until it is stopped. So only the
// control can tell whether a playback is on: not one whose end has come, even before that news is taken,
// unless it is to start again; and never one that has nothing to play. Once a stream has played out, a
// PlayRange of its take is what plays.
CTessaronCtrl::PlayerUse CTessaronCtrl::PlaybackOn() const
{
    if (m_nPlayMode == PlayMode::Stream && !m_bStreamEndOwed)
        return PlayerUse::Stream;
    if (!IsPlayerInUse() || m_pWavOut->IsRangeEmpty() || (m_bPlaybackEndOwed && !WillRepeat()))
        return PlayerUse::Free;
    return m_nPlayerUse;
}

// A stream shows as a take.
CTessaronCtrl::PlayState CTessaronCtrl::ShownPlayState() const
{
    const PlayerUse on = PlaybackOn();
    return on == PlayerUse::Free || on == PlayerUse::Stream ? PlayState::Resting : m_nPlayState;
}

// The recorder of a stream runs until the stream's end is taken, which is later than the stream is over.
bool CTessaronCtrl::IsTakeOn() const
{
    return m_nPlayMode == PlayMode::Stream ? PlaybackOn() == PlayerUse::Stream : IsRecordingNow();
}

// A stream that has played out is over, also while its end waits for the message loop, so a Play takes that
// end first, with its EndPlay, as it does a playback's; and so does a PlayRange, which would otherwise miss
// the blocks that still wait. Not while a call that it came from stores the take, nor from inside the work
// of one of the stream's blocks, whose next blocks would come inside it: the end then waits until that work
// is done.
void CTessaronCtrl::EndPlayedOutStream()
{
    if (m_nPlayMode == PlayMode::Stream && PlaybackOn() != PlayerUse::Stream && !IsCollecting() &&
        !m_StreamNotice.IsHeld())
        StopStream();
}

/// A playback that ends by itself starts again, unless it had nothing to play.
bool CTessaronCtrl::WillRepeat() const
{
    return m_IsRepeatPlay == 1 && !m_bStoppedByUser && !m_pWavOut->IsRangeEmpty();
}

long CTessaronCtrl::Play()
{
    LOG_DEBUG("CTessaronCtrl::Play() | ");
    if (!HasData())
        LOG_ERROR("CTessaronCtrl::Play: no data to play.\n");
    return StartPlay(false);
}

/// Plays the range that the view gives once whatever played has stopped.
long CTessaronCtrl::StartPlay(bool bPaused)
{
    EndPlayedOutStream();
    if (!CanPlay())
        return kOk;
    if (!MayStart("CTessaronCtrl::Play()"))
        return kFailed;
    BringToRest([this] { PlaybackOn() == PlayerUse::Play ? StopPlayback() : HaltPlayer(); });
    if (!CanPlay() || (!m_bIsFileLoaded && RecordLength() == 0))
        return kOk;

    const SampleRange range = RangeToPlay();
    SetPlayPosition(range.start);
    SizeBlockForFormat();
    if (const long result = StartPlayer(range, bPaused); result != kOk)
        return result;
    m_nPlayerUse = PlayerUse::Play;
    m_nPlayState = bPaused ? PlayState::Paused : PlayState::Playing;
    m_draw.m_bShowPlayCursor = true;
    m_nPlayMode = PlayMode::Playback;
    m_nStatus = Status::Playing;
    return kOk;
}

/// The selection, else from the cursor on, else everything.
CTessaronCtrl::SampleRange CTessaronCtrl::RangeToPlay()
{
    SampleRange range{m_draw.GetSelStart(), m_draw.GetSelEnd()};
    LOG_INFO("CTessaronCtrl::Play() | Play::SelectStart:%ld,SelectEnd:%ld", range.start, range.end);
    if (range.end == kNone)
        range.end = m_bIsFileLoaded ? FileLength() : RecordLength();
    if (range.start > range.end)
        std::swap(range.start, range.end);
    if (range.start == kNone)
        range.start = std::max(m_draw.GetCursorPos(), 0L);
    return range;
}

long CTessaronCtrl::PlayRange(long lStart, long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::PlayRange() | ");
    EndPlayedOutStream();
    if (!HasData())
        return kOk;
    if (!MayStart("CTessaronCtrl::PlayRange()"))
        return kFailed;
    BringToRest([this] { HaltPlayer(); });
    if (!HasData())
        return kOk;
    const long result = StartPlayer({lStart, lEnd}, false);
    if (result == kOk)
        m_nPlayerUse = PlayerUse::PlayRange;
    return result;
}

long CTessaronCtrl::StartPlayer(SampleRange range, bool bPaused)
{
    m_bBufferLenFixed = true;
    m_bStoppedByUser = false;
    m_nPlaybackRest = m_nRestRound > 0 ? m_nRest : 0;
    const long result =
        m_pWavOut->PlayData(range.start, range.end, &m_wfx,
                            m_bIsFileLoaded ? CMyWavOut::kWaveData : CMyWavOut::kRecordBuffers, bPaused);
    m_nStarts += result == kOk;
    return result;
}

/// Stops the device and fires the EndPlay of a playback that this cuts short.
void CTessaronCtrl::HaltPlayer()
{
    m_bStoppedByUser = true;
    m_pWavOut->StopData();
    if (IsPlayerInUse())
        m_Notices.Deliver(m_PlayerNotice);
}

long CTessaronCtrl::PausePlay()
{
    LOG_DEBUG("CTessaronCtrl::PausePlay() | ");
    // Only a playback or a stream that runs is paused: anything else, a take above all, stays as it is.
    switch (PlaybackOn()) {
    case PlayerUse::Free:
        return FALSE;
    case PlayerUse::Stream: // whose player is stopped when it only records
        if (!m_RealTimeWaveOut.IsPlay() || !m_RealTimeWaveOut.Pause())
            return FALSE;
        m_nStatus = Status::PlayPaused;
        return TRUE;
    default:
        if (!HasData() || m_nPlayState == PlayState::Paused || !m_pWavOut->Pause())
            return FALSE;
        m_nPlayState = PlayState::Paused;
        return TRUE;
    }
}

long CTessaronCtrl::ResumePlay()
{
    LOG_DEBUG("CTessaronCtrl::ResumePlay() | ");
    switch (PlaybackOn()) {
    case PlayerUse::Free:
        return FALSE;
    case PlayerUse::Stream:
        if (!m_RealTimeWaveOut.IsPause() || !m_RealTimeWaveOut.Pause())
            return FALSE;
        m_nStatus = Status::Playing;
        return TRUE;
    default:
        if (!HasData() || m_nPlayState != PlayState::Paused || !m_pWavOut->Pause())
            return FALSE;
        m_nPlayState = PlayState::Playing;
        return TRUE;
    }
}

long CTessaronCtrl::StopPlay()
{
    LOG_DEBUG("CTessaronCtrl::StopPlay() | ");
    if (m_nPlayMode == PlayMode::Stream)
        return LeavesEndToCaller("CTessaronCtrl::StopPlay()") ? TRUE : StopStream();
    if (IsPlayerInUse()) {
        StopPlayback();
    } else if (m_nPlayMode == PlayMode::Playback) {
        // That playback has ended by itself, but repeat play may be about to start it again.
        if (m_bIsFileLoaded || (m_bIsRecording && !IsRecordingNow()))
            StopPlayback();
        else
            LOG_DEBUG("CTessaronCtrl::StopPlay() | No data to stop");
    }
    return kOk;
}

void CTessaronCtrl::StopPlayback()
{
    LOG_DEBUG("CTessaronCtrl::StopPlay() | Now Stop Playing...");
    m_IsRepeatPlay = 0;
    m_nPlayState = PlayState::Resting;
    if (m_nPlayMode == PlayMode::Playback) {
        m_nPlayMode = PlayMode::None;
        m_nStatus = Status::Resting;
    }
    UpdateDisplay();
    HaltPlayer();
}

long CTessaronCtrl::OnStatusOfPlay()
{
    LOG_DEBUG("CTessaronCtrl::OnStatusOfPlay() | ");
    return kOk;
}

void CTessaronCtrl::SetPlayPosition(long position)
{
    m_draw.SetPlayPos(position);
    const double sample = static_cast<double>(position) * (m_bIsFileLoaded ? 1 : SamplesPerRecordUnit());
    m_CurrentPosition = static_cast<float>(sample / m_wfx.nSamplesPerSec);
}

// The cursor moves by a whole block, after the last one too.
void CTessaronCtrl::OnBlockPlayed()
{
    const long step = m_nBufferLenInBytes / (m_bIsFileLoaded ? m_wfx.nBlockAlign : 2);
    SetPlayPosition(saturate(std::int64_t{m_draw.GetPlayPos()} + step));
    InvalidateControl();
}

void CTessaronCtrl::OnPlaybackEnded()
{
    LOG_DEBUG("CTessaronCtrl::EndOfPlaying() | ");
    m_nPlayerUse = PlayerUse::Free;
    const bool bPaused = std::exchange(m_nPlayState, PlayState::Resting) == PlayState::Paused;
    m_draw.m_bShowPlayCursor = false;
    if (GetSafeHwnd())
        LOG_INFO("CTessaronCtrl::EndOfPlaying() | EndOfPlaying m_hwnd != NULL");
    InvalidateControl();

    // The handler may stop it, turn repeat off, start a playback of its own, or change what there is to play:
    // the repeat plays what a Play would play now. A pause after the end, while the playback was still on,
    // holds the repeat until ResumePlay().
    const bool bRepeat = WillRepeat();
    {
        // A playback that a handler began while a call brings the control to rest is that call's second stop.
        const scope_exit restore([this, outer = m_bEndOfRestStart] { m_bEndOfRestStart = outer; });
        m_bEndOfRestStart = m_nRestRound > 0 && m_nPlaybackRest == m_nRest;
        FireEvent(kEventEndPlay);
    }
    if (bRepeat && WillRepeat() && !IsPlayerInUse()) {
        LOG_DEBUG("CTessaronCtrl::EndOfPlaying() | Repeat playing");
        StartPlay(bPaused);
    }
}
