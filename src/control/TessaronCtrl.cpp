// Construction, the settings of the INI files, the temp files and destruction.
#include "control/TessaronCtrl.h"

#include "audio/CodecLibrary.h"
#include "util/Numbers.h"
#include "util/Path.h"
#include "util/TimeStamp.h"

namespace {

// Both lie in the host's current folder.
constexpr char kSettingsFile[] = "./Tessaron.ini";
constexpr char kTuningFile[] = "./brindlewave.ini";
constexpr char kSection[] = "Setting";

/// One millisecond of 16000 Hz, 16-bit stereo: the block length counts in it until a format is known.
constexpr long long kStartBytesPerMs = 64;

std::string ReadText(const char* key, const std::string& fallback)
{
    char text[1024];
    return {text,
            GetPrivateProfileStringA(kSection, key, fallback.c_str(), text, sizeof text, kSettingsFile)};
}

int ReadNumber(const char* key, int fallback, const char* file = kSettingsFile)
{
    return static_cast<int>(GetPrivateProfileIntA(kSection, key, fallback, file));
}

int ReadPositive(const char* key, int fallback)
{
    const int value = ReadNumber(key, fallback);
    return value > 0 ? value : fallback;
}

} // namespace

CTessaronCtrl::CTessaronCtrl()
{
    SettleTempFolder();
    LOG_DEBUG("CTessaronCtrl::CTessaronCtrl() | ");
    InitializeIIDs(IID_DTessaron, IID_DTessaronEvents);
    ReadSettings();
    m_draw.SetCurrCtrl(this);
    ConnectDevices();
    set_record_temp_path();

    std::string bin_file;
    if (GetDLLPath(bin_file) != kOk)
        LOG_ERROR("CTessaronCtrl::CTessaronCtrl: open pelmoxa.dll failed.\n");
    LoadCodecLibrary(bin_file);
}

CTessaronCtrl::~CTessaronCtrl()
{
    LOG_DEBUG("CTessaronCtrl::~CTessaronCtrl() | ");
    // A take that still runs is saved, since the host may have named a file for it, but not opened.
    m_SaveTempFileForEdit = false;
    run_guarded("CTessaronCtrl::~CTessaronCtrl()", [this] { ClearForTake(); });

    // Whatever became of that, nothing may run or be open from here on.
    m_pWaveIn->StopRecording();
    m_RealTimeWaveOut.Stop();
    m_pWavOut->StopData();
    m_pWavOut->UnInitlialize();
    m_draw.CloseWavFile();
    for (const std::string& path : m_TempFiles)
        DeleteFileA(path.c_str());
}

void CTessaronCtrl::SettleTempFolder()
{
    const std::string systemFolder = GetSystemTempFolder();
    m_strTempPath = sp::normalize_folder(ReadText("TempPath", systemFolder));
    if (sp::create_folder_tree(m_strTempPath) == 0)
        return;
    LOG_WARN(
        "CTessaronCtrl::CTessaronCtrl | temp path \"%s\" not exist, and create directory error, use windows "
        "temp directory.",
        m_strTempPath.c_str());
    m_strTempPath = systemFolder;
}

void CTessaronCtrl::ReadSettings()
{
    m_nBufferLenInMs = ReadPositive("BufferSize", m_nBufferLenInMs);
    m_nRecBufferSize = m_nBufferLenInBytes = WholeSampleBytes(m_nBufferLenInMs * kStartBytesPerMs);
    m_init_set_boost_on = ReadNumber("InitSetBoostOn", m_init_set_boost_on) != 0;
    SetInitVolume(ReadNumber("InitSetVol", m_init_set_vol));
    SetReAdjustFactor(scan_float(ReadText("ReAdjustVol", "")).value_or(m_ReAdjustVol));
    m_AutoTuneVolumeEnable = ReadNumber("AutoTuneVolumeEnable", m_AutoTuneVolumeEnable, kTuningFile) != 0;
    m_edit_sample_rate = ReadPositive("m_edit_sample_rate", m_edit_sample_rate);
}

void CTessaronCtrl::SetReAdjustFactor(float factor)
{
    m_ReAdjustVol = std::clamp(factor, 0.01f, 100.0f);
}

void CTessaronCtrl::SetInitVolume(int volume)
{
    m_init_set_vol = std::clamp<int>(volume, 0, kMaxRecVolume);
}

void CTessaronCtrl::ConnectDevices()
{
    for (CWavePlayer* player : std::initializer_list<CWavePlayer*>{m_pWavOut.get(), &m_RealTimeWaveOut}) {
        player->SetCurrCtrl(this);
        player->m_pUser = this;
        player->m_pBufferPlayEnd = BufferPlayEnd;
    }
    m_pWavOut->SetBlockPtr(&Store());
    m_pWavOut->m_pEndOfPlaying = EndOfPlaying;
    m_RealTimeWaveOut.m_pRealTimeBufferPlayEnd = RealTimeBufferPlayEnd;
    m_RealTimeWaveOut.m_pEndOfPlaying = EndOfStream;
    m_pWaveIn->SetCurrCtrl(this);
    m_pWaveIn->m_pUser = this;
    m_pWaveIn->WavInCallBack = OnStereoSoundIn;

    m_WaveOutMixerDevId = m_pWavOut->GetWaveOutMixerId(16000, 16, 2);
    m_WaveInMixerDevId = m_pWaveIn->GetWaveInMixerId(16000, 16, 2);
    LOG_INFO("CTessaronCtrl::CTessaronCtrl() | CTessaronCtrl this:%d, m_WaveInMixerDevId:%d",
             log_address(this), m_WaveInMixerDevId);
}

void CTessaronCtrl::set_record_temp_path()
{
    LOG_DEBUG("CTessaronCtrl::set_record_temp_path() | ");
    Store().SetTempFileNames(NewTempName("Medium_"), NewTempName("ClipBoard_"));
}

std::string CTessaronCtrl::NewTempName(const char* prefix)
{
    AddTempFile(MakeTempName(m_strTempPath, prefix));
    return m_TempFiles.back();
}

// By its full path: the host's current folder may have changed by the time the file is deleted.
void CTessaronCtrl::AddTempFile(const std::string& path)
{
    m_TempFiles.push_back(GetFullPath(path));
}

std::optional<RECT> CTessaronCtrl::ClientRect() const
{
    return GetSafeHwnd() ? std::optional(GetClientRect()) : std::nullopt;
}
