// Opening, closing, saving and converting files.
#include "control/TessaronCtrl.h"

#include "audio/AudioExport.h"
#include "audio/AudioImport.h"

long CTessaronCtrl::OpenFile(const char* szWavFileName)
{
    LOG_DEBUG("CTessaronCtrl::OpenFile(szWavFileName:%s) | ", szWavFileName);
    if (LeavesEndToCaller("CTessaronCtrl::OpenFile()") || RefusesInHand("CTessaronCtrl::OpenFile()") ||
        !MayStart("CTessaronCtrl::OpenFile()"))
        return kFailed;
    const long result = Open(szWavFileName);
    m_nStarts += result == kOk;
    return result;
}

long CTessaronCtrl::Open(const std::string& name)
{
    const std::string path = name; // it may be a member that the clearing changes
    BringToRest([this] { ClearForOpen(); });

    const ImportedAudio audio = ImportAudio(
        path, {m_edit_sample_rate, m_SaveTempFileForEdit, [this] { return NewTempName("Medium_"); }});
    if (audio.result != kOk)
        return audio.result;
    const std::string fileName = GetFullPath(audio.fileName);
    const std::string loadPath = GetFullPath(audio.loadPath);
    if (const long result = audio.headerless ? AskPcmFormat() : kOk; result != kOk)
        return result;

    m_szFileName = fileName;
    m_nOpenFileKind = audio.headerless ? kHeaderlessFile : kWavFile;
    return Load(loadPath);
}

// The playback first, so that what the handlers of its EndPlay start is stopped by Close(), again with
// events.
void CTessaronCtrl::ClearForOpen()
{
    if (IsPlayerInUse())
        StopPlayback();
    if (m_bIsFileLoaded)
        Close();
    if (m_bIsRecording && !m_bHasRecordedData)
        Clean();
}

/// Lets the host set nSamplesPerSec and SampleWidth for a file that does not state them.
long CTessaronCtrl::AskPcmFormat()
{
    FireEvent(kEventIsPCM);
    BringToRest([this] { ClearForOpen(); });
    if ((m_SampleWidth == 8 || m_SampleWidth == 16) && m_nSamplesPerSec > 0)
        return kOk;
    LOG_ERROR("CTessaronCtrl::OpenFile | headerless PCM cannot have %ld Hz and %ld bits", m_nSamplesPerSec,
              m_SampleWidth);
    return kBadArgument;
}

long CTessaronCtrl::Load(const std::string& path)
{
    const WAVEFORMATEX pcm = PcmFormat(m_nSamplesPerSec, m_SampleWidth);
    const long result = m_draw.LoadWavFile(path, m_nOpenFileKind, &m_WavHeader, pcm);
    m_bIsFileLoaded = result == kOk;
    if (m_bIsFileLoaded) {
        m_wfx =
            m_nOpenFileKind == kWavFile ? PcmFormat(m_WavHeader.sampleRate, m_WavHeader.bitsPerSample) : pcm;
        RememberShownRange();
    }
    UpdateDisplay();
    return result;
}

long CTessaronCtrl::Close()
{
    LOG_DEBUG("CTessaronCtrl::Close() | ");
    if (!m_bIsFileLoaded) {
        LOG_WARN("%d CTessaronCtrl::Close no open file!", log_address(this));
        return kNoData;
    }
    BringToRest([this] {
        if (IsPlayerInUse())
            StopPlayback();
    });
    if (!m_bIsFileLoaded)
        return kOk;

    const SampleRange shown = ShownRange();
    const SampleRange selection{m_draw.GetSelStart(), m_draw.GetSelEnd()};
    g_fWaveVScale = 1.0f;
    m_draw.CloseWavFile();
    m_bIsFileLoaded = false;
    if (m_bIsRecording)
        m_wfx = Store().GetRecordDataFormat();
    UpdateDisplay();

    ReportShownRangeIfChanged(shown);
    FireEvent(kEventChangeSelPos, selection.start, selection.end);
    return kOk;
}

long CTessaronCtrl::SaveFile(const char* szWavFileName)
{
    LOG_DEBUG("CTessaronCtrl::SaveFile(szWavFileName:%s) | ", szWavFileName);
    return ExportAudio({Store(), m_bIsFileLoaded, m_szFileName}, szWavFileName);
}

long CTessaronCtrl::ChangeToMp3(const char* szMp3FileName)
{
    LOG_DEBUG("CTessaronCtrl::ChangeToMp3() | ");
    return ExportMp3({Store(), m_bIsFileLoaded, m_szFileName}, szMp3FileName);
}

long CTessaronCtrl::UniteWaveFile(const char* File1, const char* File2, const char* OutFile)
{
    LOG_DEBUG("CTessaronCtrl::UniteWaveFile() | ");
    return UniteWaveFiles(File1, File2, OutFile);
}

long CTessaronCtrl::PlayWithFormat(const char* filename, long kind_index, long SamplesPerSec,
                                   long BitsPerSample, long Channels)
{
    LOG_DEBUG("CTessaronCtrl::PlayWithFormat() | ");
    const ImportedAudio audio = ImportWithFormat(filename, kind_index, SamplesPerSec, BitsPerSample, Channels,
                                                 [this] { return NewTempName("Medium_"); });
    if (audio.result != kOk)
        return audio.result;
    const long result = OpenFile(audio.loadPath.c_str());
    if (result == kOk)
        return Play();
    LOG_ERROR("CTessaronCtrl::PlayWithFormat | OpenFile(%s) error:%ld[0X%lx]", audio.loadPath.c_str(), result,
              result);
    return result;
}
