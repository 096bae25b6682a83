// Editing the open file. Times are milliseconds.
#include "control/TessaronCtrl.h"

#include "audio/PcmConvert.h"
#include "control/HostArray.h"
#include "util/Saturate.h"

/// The samples between two times, clamped into the file; nothing for times that are no range.
std::optional<CTessaronCtrl::SampleRange> CTessaronCtrl::EditRange(long lStartTime, long lEndTime)
{
    if (lEndTime < 0 || lStartTime > lEndTime)
        return std::nullopt;
    const long end = std::min(ToSamples(lEndTime), FileLength());
    return SampleRange{std::clamp(ToSamples(lStartTime), 0L, end), end};
}

long CTessaronCtrl::Cut(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT)
{
    LOG_DEBUG("CTessaronCtrl::Cut(lStartTime: %ld, lEndTime: %ld, plBuffSize: 0X%x, pBuffVAT: 0X%x  ) ",
              lStartTime, lEndTime, log_address(plBuffSize), log_address(pBuffVAT));
    if (!m_bIsFileLoaded)
        return kOk;
    const long result = CopyOut(lStartTime, lEndTime, plBuffSize, pBuffVAT, true);
    if (result == kOk)
        ReportEdit();
    return result;
}

long CTessaronCtrl::Copy(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT)
{
    LOG_DEBUG("CTessaronCtrl::Copy(lStartTime: %ld, lEndTime: %ld, plBuffSize: 0X%x, pBuffVAT: 0X%x  ) ",
              lStartTime, lEndTime, log_address(plBuffSize), log_address(pBuffVAT));
    return m_bIsFileLoaded ? CopyOut(lStartTime, lEndTime, plBuffSize, pBuffVAT, false) : kOk;
}

long CTessaronCtrl::CopyOut(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT, bool bCut)
{
    const auto range = EditRange(lStartTime, lEndTime);
    if (!range)
        return kOutOfRange;
    UpdateDisplay();
    const CHostArray target(pBuffVAT, CHostArray::Elements::Numbers);
    if (!plBuffSize || !target)
        return kNullPointer;
    if (*plBuffSize <= 0)
        return kBadSize;
    const long needed = range->count() * m_wfx.nBlockAlign;
    if (std::min(*plBuffSize, target.Size()) < needed)
        return kBufferTooSmall;

    *plBuffSize = needed;
    void* data = target.Bytes().data();
    return bCut ? m_draw.CutWavData(range->start, range->count(), data)
                : m_draw.CopyWavData(range->start, range->count(), data);
}

long CTessaronCtrl::Paste(long lPosTime, long lBuffSize, VARIANT* pBuffVAT)
{
    LOG_DEBUG("CTessaronCtrl::Paste(lPosTime: %ld, lBuffSize: %ld, pBuffVAT: 0X%x) ", lPosTime, lBuffSize,
              log_address(pBuffVAT));
    if (!m_bIsFileLoaded)
        return kOk;
    if (lBuffSize < 0)
        return kBadSize;
    {
        // Unlocked again before the events, whose handlers may want to resize it.
        const CHostArray source(pBuffVAT, CHostArray::Elements::Numbers);
        if (!source)
            return kNullPointer;
        if (lBuffSize > source.Size())
            return kBadArgument;
        const long position = std::clamp(ToSamples(lPosTime), 0L, FileLength());
        if (const long result = m_draw.InsertWavData(position, lBuffSize, source.Bytes().data());
            result != kOk)
            return result;
    }
    ReportEdit();
    return kOk;
}

long CTessaronCtrl::Delete(long lStartTime, long lEndTime)
{
    LOG_DEBUG("CTessaronCtrl::Delete(lStartTime: %ld, lEndTime: %ld) ", lStartTime, lEndTime);
    if (!m_bIsFileLoaded)
        return kOk;
    const auto range = EditRange(lStartTime, lEndTime);
    if (!range)
        return kOutOfRange;

    // One sample always stays, so the view keeps something to lay out.
    const long result = m_draw.DeleteWavData(range->start, std::min(range->count(), FileLength() - 1));
    if (result == kOk)
        ReportEdit();
    return result;
}

long CTessaronCtrl::InsertSilence(long lPosTime, long lLength)
{
    LOG_DEBUG("CTessaronCtrl::InsertSilence(lPosTime: %ld, lLength: %ld) ", lPosTime, lLength);
    if (!m_bIsFileLoaded)
        return kOk;
    if (lPosTime < 0 || lPosTime > FileLength() * 1000LL / m_wfx.nSamplesPerSec)
        return kOutOfRange;
    if (lLength < 0)
        return kBadSize;

    const std::int64_t bytes = std::int64_t{m_wfx.nAvgBytesPerSec / 1000} * std::max(lLength, 1L);
    if (bytes > kMaxDataBytes)
        return kOutOfMemory;
    const long result = result_or(kOutOfMemory, "CTessaronCtrl::InsertSilence()", [&] {
        Bytes silence(bytes);
        CreateSilence(silence.data(), silence.size(), m_wfx.wBitsPerSample);
        return m_draw.InsertWavData(ToSamples(lPosTime), silence.size(), silence.data());
    });
    if (result == kOk)
        ReportEdit();
    return result;
}

// Nothing in the control fills the clipboard file, so this normally finds none.
long CTessaronCtrl::PasteFromClipboard()
{
    LOG_DEBUG("CTessaronCtrl::PasteFromClipboard() | ");
    if (!m_bIsFileLoaded)
        return kOk;
    if (const long result = m_draw.PasteFromClipBoard(); result != kOk) {
        LOG_WARN("CTessaronCtrl::PasteFromClipboard() | no clipboard file to paste (%ld)", result);
        return kOk;
    }
    ReportEdit();
    return kOk;
}

// With nothing to undo the view stays as it is, and the host hears nothing.
long CTessaronCtrl::Undo()
{
    LOG_DEBUG("CTessaronCtrl::Undo() | ");
    if (!m_bIsFileLoaded)
        return kOk;
    const SampleRange selection{m_draw.GetSelStart(), m_draw.GetSelEnd()};
    m_draw.Undo();
    UpdateDisplay();
    ReportShownRangeIfChanged(ShownRange());
    if (m_draw.GetSelStart() != selection.start || m_draw.GetSelEnd() != selection.end)
        ReportSelection();
    return kOk;
}

long CTessaronCtrl::Redo()
{
    LOG_DEBUG("CTessaronCtrl::Redo() | ");
    return kOk;
}

void CTessaronCtrl::ReportEdit()
{
    UpdateDisplay();
    ReportShownRange(ShownRange());
    ReportSelection();
}

// Five methods hold their numbers in the interface and only tell the user "to be built".
long CTessaronCtrl::ShowPlaceholder(const char* method)
{
    LOG_DEBUG("CTessaronCtrl::%s() | ", method);
    ShowMessageBox(L"待建");
    return kOk;
}

long CTessaronCtrl::GetWavHeader(short*)
{
    return ShowPlaceholder(__func__);
}

long CTessaronCtrl::CopyToClipboard()
{
    return ShowPlaceholder(__func__);
}

long CTessaronCtrl::SetSelectEnd(long)
{
    return ShowPlaceholder(__func__);
}

long CTessaronCtrl::SetShowStart(long)
{
    return ShowPlaceholder(__func__);
}

long CTessaronCtrl::SetShowEnd(long)
{
    return ShowPlaceholder(__func__);
}
