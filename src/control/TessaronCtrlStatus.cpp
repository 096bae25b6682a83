// The properties that tell how playback and recording stand, the formats, and the block length.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

namespace {

// The host reads these numbers as CurrentStatus and they index kNames, so both orders must change
// together.
enum CurrentStatus : long { kRecording, kPlaying, kPausing, kResting };

} // namespace

float CTessaronCtrl::GetCurrentPosition()
{
    LOG_DEBUG("CTessaronCtrl::GetCurrentPosition() | ");
    // Seconds, as SetPlayPosition() last worked them out: sample 16000 at 8000 Hz reads 2.0. It
    // moves by whole blocks, so it can pass the end of the data.
    return m_CurrentPosition;
}

void CTessaronCtrl::SetCurrentPosition(float)
{
    LOG_DEBUG("CTessaronCtrl::SetCurrentPosition() | ");
    SetModifiedFlag();
}

long CTessaronCtrl::GetCurrentStatus()
{
    LOG_DEBUG("CTessaronCtrl::GetCurrentStatus() | ");
    const PlayState shown = ShownPlayState();
    // The take is asked first because ShownPlayState() gives Resting for a stream. A stream that
    // has played out reads 3 even before StopStream() has run.
    const long status = IsTakeOn()                    ? kRecording
                        : shown == PlayState::Playing ? kPlaying
                        : shown == PlayState::Paused  ? kPausing
                                                      : kResting;
    constexpr const char* kNames[] = {"Recording", "Playing", "Pausing", "Resting"};
    LOG_INFO("CTessaronCtrl::GetCurrentStatus() |%sthis:%d, status: %s", status == kPausing ? "" : " ",
             log_address(this), kNames[status]);
    return status;
}

void CTessaronCtrl::SetCurrentStatus(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetCurrentStatus(newVal:%ld) | ", newVal);
    SetModifiedFlag();
}

float CTessaronCtrl::GetAudioLength()
{
    LOG_DEBUG("CTessaronCtrl::GetAudioLength() | ");
    // The flag outlives a take that was not opened as a file, whose buffers are then still what is
    // measured.
    if (!m_bIsRecording)
        return Store().GetWavDataLengthInSeconds();
    return Store().GetBuffDataLengthInSeconds() * SamplesPerRecordUnit();
}

/// Positions in the record buffers count 2-byte units.
long CTessaronCtrl::SamplesPerRecordUnit()
{
    // Two 8-bit samples fill one unit, so unit 4000 at 8000 Hz is sample 8000, or 1 second.
    return Store().GetRecordDataFormat().wBitsPerSample == 8 ? 2 : 1;
}

void CTessaronCtrl::SetAudioLength(float newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetAudioLength(newVal:%ld) | ", saturate(newVal));
    SetModifiedFlag();
}

float CTessaronCtrl::GetCurAudioEnergy()
{
    LOG_TRACE("CTessaronCtrl::GetCurAudioEnergy() | ");
    // A linear scale from kQuietLevel at 0 to kLoudLevel at 100, not clamped: levels outside the
    // two give less than 0 or more than 100.
    return static_cast<float>((double{m_CurAudioEnergy} - kQuietLevel) / (kLoudLevel - kQuietLevel) * 100);
}

void CTessaronCtrl::SetCurAudioEnergy(float newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetCurAudioEnergy(newVal:%ld) | ", saturate(newVal));
    SetModifiedFlag();
}

long CTessaronCtrl::GetIsRepeatPlay()
{
    LOG_DEBUG("CTessaronCtrl::GetIsRepeatPlay() | ");
    return m_IsRepeatPlay;
}

void CTessaronCtrl::SetIsRepeatPlay(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsRepeatPlay(newVal:%ld) | ", newVal);
    // WillRepeat() takes only 1 as on, and StopPlayback() sets 0, so the host must ask again after
    // a stop.
    SetProperty(m_IsRepeatPlay, newVal);
}

long CTessaronCtrl::GetSampleWidth()
{
    LOG_TRACE("CTessaronCtrl::GetSampleWidth() | ");
    // The file's width goes into the member that RecordFormat() reads, so reading this property
    // can change the width of a later take.
    if (m_bIsFileLoaded)
        m_SampleWidth = m_wfx.wBitsPerSample;
    return m_SampleWidth;
}

void CTessaronCtrl::SetSampleWidth(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetSampleWidth() | ");
    // Any width is accepted here; RecordFormat() refuses all but 8 and 16 when a take starts.
    SetProperty(m_SampleWidth, newVal);
}

long CTessaronCtrl::GetnSamplesPerSec()
{
    LOG_TRACE("CTessaronCtrl::GetnSamplesPerSec() | ");
    if (m_bIsFileLoaded)
        m_nSamplesPerSec = saturate(m_wfx.nSamplesPerSec);
    return m_nSamplesPerSec;
}

void CTessaronCtrl::SetnSamplesPerSec(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetnSamplesPerSec(newVal:%ld) | ", newVal);
    SetProperty(m_nSamplesPerSec, newVal);
}

long CTessaronCtrl::GetRecSamplesPerSec()
{
    LOG_DEBUG("CTessaronCtrl::GetRecSamplesPerSec() | ");
    return m_RecSamplesPerSec;
}

void CTessaronCtrl::SetRecSamplesPerSec(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetRecSamplesPerSec(newVal:%ld) | ", newVal);
    SetProperty(m_RecSamplesPerSec, newVal);
}

long CTessaronCtrl::GetCutoffLevel()
{
    LOG_TRACE("CTessaronCtrl::GetCutoffLevel() | ");
    // Reads kNone until a level is set or BeginTake() puts the default in.
    return m_CutoffLevel;
}

void CTessaronCtrl::SetCutoffLevel(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetCutoffLevel(newVal:%ld) | ", newVal);
    SetProperty(m_CutoffLevel, newVal);
}

long CTessaronCtrl::GetBitRate()
{
    LOG_DEBUG("CTessaronCtrl::GetBitRate() | ");
    return m_BitRate;
}

void CTessaronCtrl::SetBitRate(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetBitRate() | ");
    SetProperty(m_BitRate, newVal);
}

long CTessaronCtrl::GetBufferLenInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetBufferLenInMs() | ");
    return m_nBufferLenInMs;
}

long CTessaronCtrl::SetBufferLenInMs(long millisecond)
{
    LOG_DEBUG("CTessaronCtrl::SetBufferLenInMs(millisecond:%ld) | ", millisecond);
    // Starting a player or a take sets this flag. It is tested first, so even a bad length is then
    // answered with kBufferLenFixed.
    if (m_bBufferLenFixed)
        return kBufferLenFixed;
    if (millisecond <= 0)
        return kBadSize;
    m_nBufferLenInMs = millisecond;
    SizeBlockForFormat();
    return kOk;
}

void CTessaronCtrl::SizeBlockForFormat()
{
    // Dividing first drops the part below 1000 bytes per second: 11025 at 100 ms gives 1100, where
    // StartRecorder() gets 1102.
    m_nBufferLenInBytes = WholeSampleBytes(std::int64_t{m_wfx.nAvgBytesPerSec / 1000} * m_nBufferLenInMs);
}

/// A block length that is even and not 0, so that it holds whole samples and whole record units.
long CTessaronCtrl::WholeSampleBytes(long long bytes)
{
    // Saturating comes before the low bit is cleared, so the largest long becomes even too; 1101
    // gives 1100, and 1 gives 0, then 2.
    return std::max(saturate(bytes) & ~1L, 2L);
}
