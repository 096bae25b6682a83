// The position methods in milliseconds. A millisecond is a whole number of samples: 22 at 22050 Hz.
#include "control/TessaronCtrl.h"

#include "util/Saturate.h"

long CTessaronCtrl::SamplesPerMs() const
{
    const long rate = m_bIsFileLoaded ? saturate(m_wfx.nSamplesPerSec) : m_RecSamplesPerSec;
    return std::max(rate / 1000, 0L);
}

long CTessaronCtrl::ToSamples(long milliseconds) const
{
    return saturate(std::int64_t{milliseconds} * SamplesPerMs());
}

long CTessaronCtrl::ToMilliseconds(long samples) const
{
    return SamplesPerMs() > 0 ? samples / SamplesPerMs() : 0;
}

long CTessaronCtrl::ZoomInMs(long lStartTime, long lEndTime)
{
    LOG_DEBUG("CTessaronCtrl::ZoomInMs( this: %d, lStartTime:%ld, lEndTime:%ld )", log_address(this),
              lStartTime, lEndTime);
    return Zoom(ToSamples(lStartTime), ToSamples(lEndTime));
}

long CTessaronCtrl::GetStartPosInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetStartPosInMs(this:%d)", log_address(this));
    return ToMilliseconds(GetStartPos());
}

long CTessaronCtrl::GetEndPosInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetEndPosInMs(this:%d)", log_address(this));
    return ToMilliseconds(GetEndPos());
}

long CTessaronCtrl::GetStartShowPosInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetStartShowPosInMs(this:%d)", log_address(this));
    return ToMilliseconds(GetStartShowPos());
}

long CTessaronCtrl::GetEndShowPosInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetEndShowPosInMs(this:%d)", log_address(this));
    return ToMilliseconds(GetEndShowPos());
}

long CTessaronCtrl::SetSelectRangeInMs(long lStartTime, long lEndTime)
{
    LOG_DEBUG("CTessaronCtrl::SetSelectRangeInMs( this: %d, lStartTime:%ld, lEndTime:%ld )",
              log_address(this), lStartTime, lEndTime);
    const long end = std::min(ToSamples(lEndTime), FileLength());
    return SetSelectRange(std::min(std::max(ToSamples(lStartTime), 0L), end), end);
}

long CTessaronCtrl::SetShowRangeInMs(long lStart, long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::SetShowRangeInMs( this: %d, lStart:%ld, lEnd:%ld )", log_address(this), lStart,
              lEnd);
    return SetShowRange(ToSamples(lStart), ToSamples(lEnd));
}

long CTessaronCtrl::SetSelectStartInMs(long lStart)
{
    LOG_DEBUG("CTessaronCtrl::SetSelectStartInMs( this: %d, lStart:%ld )", log_address(this), lStart);
    return SetSelectStart(ToSamples(lStart));
}

long CTessaronCtrl::SetSelectEndInMs(long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::SetSelectEndInMs( this: %d, lEnd:%ld )", log_address(this), lEnd);
    return SetSelectEnd(ToSamples(lEnd));
}

long CTessaronCtrl::SetShowStartInMs(long lStart)
{
    LOG_DEBUG("CTessaronCtrl::SetShowStartInMs( this: %d, lStart:%ld )", log_address(this), lStart);
    return SetShowStart(ToSamples(lStart));
}

long CTessaronCtrl::SetShowEndInMs(long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::SetShowEndInMs( this: %d, lEnd:%ld )", log_address(this), lEnd);
    return SetShowEnd(ToSamples(lEnd));
}

long CTessaronCtrl::PlayRangeInMs(long lStart, long lEnd)
{
    LOG_DEBUG("CTessaronCtrl::PlayRangeInMs( this: %d, lStart:%ld, lEnd:%ld )", log_address(this), lStart,
              lEnd);
    return PlayRange(ToSamples(lStart), ToSamples(lEnd));
}

long CTessaronCtrl::GetCursorPosInMs()
{
    LOG_DEBUG("CTessaronCtrl::GetCursorPosInMs(this:%d)", log_address(this));
    return ToMilliseconds(GetCursorPos());
}

long CTessaronCtrl::SetCursorPosInMs(long lCursorTime)
{
    LOG_DEBUG("CTessaronCtrl::SetCursorPosInMs( this: %d, lCursorTime:%ld )", log_address(this), lCursorTime);
    return SetCursorPos(ToSamples(lCursorTime));
}
