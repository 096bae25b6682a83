#include "view/DrawAudioFile.h"

#include "log/Log.h"
#include "util/Boundary.h"
#include "util/File.h"
#include "util/ResultCodes.h"

#include <cstring>
#include <utility>

CDrawAudioFile::CDrawAudioFile()
{
    LOG_DEBUG("CDrawAudioFile::CDrawAudioFile() | ");
}

CDrawAudioFile::~CDrawAudioFile()
{
    LOG_DEBUG("CDrawAudioFile::~CDrawAudioFile() | ");
}

long CDrawAudioFile::SetCurrCtrl(IViewHost* pCtrl)
{
    m_pCtrl = pCtrl;
    return m_BlockManager.SetCurrCtrl(pCtrl);
}

long CDrawAudioFile::LoadWavFile(const std::string& name, long type, WavHeader* pHeader,
                                 const WAVEFORMATEX& format)
{
    LOG_INFO("CDrawAudioFile::LoadWavFile(szWaveFileName:%s,lFileType:%ld, pWaveHeader:0X%x, fmt:0X%x ) | ",
             name.c_str(), type, log_address(pHeader), log_address(&format));
    if (const auto client = m_pCtrl ? m_pCtrl->ClientRect() : std::nullopt)
        InitDrawRgn(*client);

    if (const long result = m_BlockManager.LoadWavFile(name, type, format, pHeader); result != kOk) {
        LOG_ERROR("CDrawAudioFile::LoadWavFile: load file %s failed.\n", name.c_str());
        return result;
    }

    // The peaks only make painting quicker, so the file opens without them too.
    m_FilePeaks.Clear();
    run_guarded("CDrawAudioFile::LoadPeaks()", [&] { LoadPeaks(name); });

    SetMaxZoomFactor();
    ShowWhole();
    SetShownRange(0, m_BlockManager.GetWavDataLength());
    m_bFileLoaded = true;
    return kOk;
}

void CDrawAudioFile::LoadPeaks(const std::string& name)
{
    std::vector<short> peaks(PeakValueCount(m_BlockManager.GetWavDataLength()));
    long count = 0;

    // A peak file of the same audio may have been left by a control that did not close. One of another
    // length, or of the same file read at another sample width, is not taken.
    if (m_BlockManager.LoadPeakFile(peaks, count) != kOk || count != std::ssize(peaks)) {
        if (m_BlockManager.RebuildPeakFile(peaks, count) != kOk)
            return;
        m_BlockManager.SavePeakFile(peaks, GetLastWriteTime(name));
    }
    peaks.resize(count);
    m_FilePeaks.Adopt(FileSamples(), std::move(peaks));
}

long CDrawAudioFile::CloseWavFile()
{
    m_nZoomFactor = m_nPrevZoomFactor = m_nMaxZoomFactor = 0;
    m_lStartDrawPos = 0;
    m_nScrollPos = kLeft;
    m_rectScrollBar = m_rectVScale = m_rectBottom = m_rectHScale = m_rectDrawWav = kUnplaced;
    m_lAnchorPos = m_lCursorPos = m_lSelStart = m_lSelEnd = -1;
    m_bFileLoaded = false;
    m_bNeedLayout = true;
    m_FilePeaks.Clear();
    return m_BlockManager.CloseWavFile();
}

long CDrawAudioFile::SaveWavFile(const std::string& name)
{
    std::vector<short> peaks(PeakValueCount(m_BlockManager.GetWavDataLength()));
    long count = 0;
    const long result = m_BlockManager.RebuildPeakFile(peaks, count);
    return result == kOk ? m_BlockManager.SaveWavFile(name, peaks) : result;
}

CDrawAudioFile& CDrawAudioFile::SetFileLoaded(bool bLoaded)
{
    m_bFileLoaded = bLoaded;
    return *this;
}
