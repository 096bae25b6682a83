// The volumes, the settings of the gain control, and questions about the sound devices.
#include "control/TessaronCtrl.h"

#include "device/MicSelector.h"
#include "device/Volume.h"
#include "device/WMIQuery.h"
#include "util/Saturate.h"
#include "util/WideText.h"

long CTessaronCtrl::GetVolume()
{
    LOG_DEBUG("CTessaronCtrl::GetVolume() | ");
    return static_cast<long>(GetCurVolume(m_WaveOutMixerDevId));
}

void CTessaronCtrl::SetVolume(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetVolume(newVal:%ld) | ", newVal);
    SetCurVolume(saturate<WORD>(newVal), m_WaveOutMixerDevId);
    SetModifiedFlag();
}

long CTessaronCtrl::GetRecVolume()
{
    LOG_DEBUG("CTessaronCtrl::GetRecVolume() | ");
    return static_cast<long>(m_pAGC->GetCurRecVolume(m_WaveInMixerDevId));
}

void CTessaronCtrl::SetRecVolume(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetRecVolume(newVal:%ld) | ", newVal);
    m_pAGC->SetCurRecVolume(saturate<WORD>(newVal), m_WaveInMixerDevId);
    SetModifiedFlag();
}

void CTessaronCtrl::SetAccuEnabled(bool bEnable)
{
    LOG_DEBUG("CTessaronCtrl::SetAccuEnabled() | ");
    m_pAGC->AccuEnabled = bEnable;
}

void CTessaronCtrl::SetAccuAttackTime(unsigned short uTime)
{
    LOG_DEBUG("CTessaronCtrl::SetAccuAttackTime() | ");
    m_pAGC->AccuAttackTime = uTime;
}

void CTessaronCtrl::SetAccuReleaseTime(unsigned short uTime)
{
    LOG_DEBUG("CTessaronCtrl::SetAccuReleaseTime() | ");
    m_pAGC->AccuReleaseTime = uTime;
}

void CTessaronCtrl::SetAccuAttackLevel(float nLevel)
{
    LOG_DEBUG("CTessaronCtrl::SetAccuAttackLevel() | ");
    m_pAGC->AccuAttackLevel = nLevel;
}

void CTessaronCtrl::SetAccuReleaseLevel(float nLevel)
{
    LOG_DEBUG("CTessaronCtrl::SetAccuReleaseLevel() | ");
    m_pAGC->AccuReleaseLevel = nLevel;
}

void CTessaronCtrl::SetAGCLowLevel(float nLevel)
{
    LOG_DEBUG("CTessaronCtrl::SetAGCLowLevel() | ");
    m_pAGC->AGCLowLevel = nLevel;
}

void CTessaronCtrl::SetAGCHighLevel(float nLevel)
{
    LOG_DEBUG("CTessaronCtrl::SetAGCHighLevel() | ");
    m_pAGC->AGCHighLevel = nLevel;
}

void CTessaronCtrl::SetAGCAttackTime(unsigned short uTime)
{
    LOG_DEBUG("CTessaronCtrl::SetAGCAttackTime() | ");
    m_pAGC->AGCAttackTime = uTime;
}

bool CTessaronCtrl::MayTuneVolume(const char* method) const
{
    LOG_INFO("CTessaronCtrl::%s() | m_AutoTuneVolumeEnable : %d", method, m_AutoTuneVolumeEnable);
    if (!m_AutoTuneVolumeEnable)
        LOG_INFO("CTessaronCtrl::%s() | m_AutoTuneVolumeEnable : 0. Do not change current volume.", method);
    return m_AutoTuneVolumeEnable;
}

void CTessaronCtrl::SetAGCEnabled(bool bEnable)
{
    LOG_INFO("CTessaronCtrl::SetAGCEnabled() | bEnable:%d, m_init_set_boost_on:%d, m_init_set_vol:%d",
             bEnable, m_init_set_boost_on, m_init_set_vol);
    if (!MayTuneVolume(__func__))
        return;
    if (bEnable)
        StartGainControl();
    else
        LogGainControlResult();
    m_pAGC->AGCEnabled = bEnable;
}

/// Puts the volume and the boost where the gain control starts from.
void CTessaronCtrl::StartGainControl()
{
    const bool bHasBoost = m_pAGC->GetMicBoost(m_WaveInMixerDevId) != kNoMicBoost;
    SetRecVolume(m_init_set_vol);
    if (m_init_set_boost_on && bHasBoost)
        m_pAGC->SetMicBoost(1, m_WaveInMixerDevId);
    else if (m_init_set_boost_on)
        LOG_INFO("CTessaronCtrl::SetAGCEnabled() | micboost not exist, can't set boost on.");
    LOG_INFO("SetAGCEnabled::SetAGCEnabled() | %s. set record volume : %d. Get recored volume is %lu.",
             bHasBoost ? " Find Mic Boost, will set Mic Boost on" : " Can't find Mic Boost", m_init_set_vol,
             GetRecVolume());
}

void CTessaronCtrl::LogGainControlResult()
{
    const UINT boost = m_pAGC->GetMicBoost(m_WaveInMixerDevId);
    if (boost == kNoMicBoost) {
        LOG_INFO(
            "SetAGCEnabled::SetAGCEnabled() | Mic Boost not exist. After auto gain volume, record volume is "
            "%lu ",
            GetRecVolume());
    } else {
        LOG_INFO(
            "SetAGCEnabled::SetAGCEnabled() | Mic Boost exist. After auto gain volume,Mic Boost is %s, record "
            "volume is %lu ",
            boost ? "on" : "off", GetRecVolume());
    }
}

/// Scales the recording volume. The boost counts as one more full range, into which the result may spill.
long CTessaronCtrl::ReAdjustVol(bool bUseConfigSet, float fUseNewEffic)
{
    LOG_DEBUG("CTessaronCtrl::ReAdjustVol(bUseConfigSet:%s, fUseNewEffic:%f) | ",
              bUseConfigSet ? "true" : "false", fUseNewEffic);
    if (!MayTuneVolume(__func__))
        return kOk;

    const UINT boost = m_pAGC->GetMicBoost(m_WaveInMixerDevId);
    const bool bHasBoost = boost != kNoMicBoost;
    const double combined = GetRecVolume() + (boost == 1 ? double{kMaxRecVolume} : 0);
    UINT newVol = saturate<UINT>(combined * (bUseConfigSet ? m_ReAdjustVol : fUseNewEffic));
    const bool bBoost = bHasBoost && newVol >= kMaxRecVolume;
    newVol = std::clamp(bBoost ? newVol - kMaxRecVolume : newVol, kMinRecVolume, kMaxRecVolume);
    if (bBoost || boost == 1)
        m_pAGC->SetMicBoost(bBoost, m_WaveInMixerDevId);
    SetRecVolume(newVol);

    LOG_INFO("CTessaronCtrl::ReAdjustVol() | %s. set record volume : %d. %s. Get recored volume is %lu.",
             bHasBoost ? " Find Mic Boost " : " Can't find Mic Boost", newVol,
             !bHasBoost ? "Mic Boost not exist"
             : bBoost   ? "Mic Boost is set on"
                        : "Mic Boost is set off",
             GetRecVolume());
    return kOk;
}

long CTessaronCtrl::SelectMicphone()
{
    LOG_DEBUG("CTessaronCtrl::SelectMicphone() | ");
    MicSelector selector;
    selector.init();
    selector.select_mic();
    selector.uninit();
    return kOk;
}

long CTessaronCtrl::IsCanPlay()
{
    LOG_DEBUG("CTessaronCtrl::IsCanPlay() | ");
    return waveOutGetNumDevs();
}

long CTessaronCtrl::IsCanRecord()
{
    LOG_DEBUG("CTessaronCtrl::IsCanRecord() | ");
    return waveInGetNumDevs();
}

long CTessaronCtrl::GetMixerDevNum()
{
    LOG_DEBUG("CTessaronCtrl::GetMixerDevNum() | ");
    return mixerGetNumDevs();
}

BSTR CTessaronCtrl::GetSoundCardInfo()
{
    LOG_DEBUG("CTessaronCtrl::GetSoundCardInfo() | ");
    std::vector<std::string> names;
    CWMIQuery query;
    query.Initialize();
    query.Query(L"SELECT * FROM Win32_SoundDevice");
    query.EnumStringInfo(L"name", names);

    std::string lines;
    for (const std::string& name : names)
        lines += name + '\n';
    return SysAllocString(ansi_to_wide(lines).c_str());
}
