// The settings that the host reaches by name. Names and values travel as text in byte arrays.
#include "control/TessaronCtrl.h"

#include "control/HostArray.h"
#include "util/Numbers.h"
#include "util/Path.h"
#include "util/Text.h"

namespace {

constexpr long kLevelStep = 5000;
constexpr long kHighestLevel = 30000;

sp::attr_vals ParsePairs(const std::string& text)
{
    sp::attr_vals values;
    sp::str_to_attr_vals(text, values, 1, true);
    return values;
}

int NumberOrZero(const std::string& text)
{
    return scan_int(text).value_or(0);
}

long SetFlag(bool& flag, const std::string& text)
{
    flag = NumberOrZero(text) != 0;
    return kOk;
}

long SetDeviceId(UINT& id, const std::string& text)
{
    id = scan_unsigned(text).value_or(id);
    return kOk;
}

} // namespace

struct CTessaronCtrl::Parameter {
    const char* name;
    /// A value that it changes is written back to the host.
    long (*set)(CTessaronCtrl& c, std::string& value);
};

std::span<const CTessaronCtrl::Parameter> CTessaronCtrl::Parameters()
{
    // clang-format off
    static constexpr Parameter kParameters[] = {
        {"ReAdjustVol", [](auto& c, auto& value) {
            c.SetReAdjustFactor(scan_float(value).value_or(c.m_ReAdjustVol));
            return c.ReAdjustVol(false, c.m_ReAdjustVol);
        }},
        {"TempPath", [](auto& c, auto& value) { return c.SetTempPath(value); }},
        {"InitSetBoostOn", [](auto& c, auto& value) { return SetFlag(c.m_init_set_boost_on, value); }},
        {"InitSetVol", [](auto& c, auto& value) {
            c.SetInitVolume(scan_int(value).value_or(c.m_init_set_vol));
            return kOk;
        }},
        {"AutoTuneVolumeEnable", [](auto& c, auto& value) { return SetFlag(c.m_AutoTuneVolumeEnable, value); }},
        {"OriRecordFile", [](auto& c, auto& value) {
            c.NameStreamThatHasPlayedOut();
            c.m_strOriRecordFile = value;
            c.m_bOriRecordFile = true;
            return kOk;
        }},
        {"AppendOneTagInfo", [](auto& c, auto& value) { return c.AppendOneTagInfo(value); }},
        {"DeleteOneTag", [](auto& c, auto& value) { return c.DeleteOneTag(value); }},
        {"ClearAllTag", [](auto& c, auto&) { return c.ClearAllTag(); }},
        {"PlayVolThreshold", [](auto& c, auto& value) {
            c.SetPlayVolThreshold(std::clamp(scan_float(value).value_or(c.m_PlayVolThreshold), 0.0f, 1.0f));
            return kOk;
        }},
        {"RecDeviceId", [](auto& c, auto& value) { return SetDeviceId(c.m_pWaveIn->m_DeviceId, value); }},
        {"RecDeviceIdInActive", [](auto& c, auto& value) { return SetFlag(c.m_pWaveIn->m_bDeviceIdInActive, value); }},
        {"PlayDeviceId", [](auto& c, auto& value) { return SetDeviceId(c.m_pWavOut->m_DeviceId, value); }},
        {"PlayDeviceIdInActive", [](auto& c, auto& value) { return SetFlag(c.m_pWavOut->m_bDeviceIdInActive, value); }},
        {"RealTimePlayForRecord", [](auto& c, auto& value) { return SetFlag(c.m_RealTimePlayForRecord, value); }},
        {"RecordVScaleLineArr", [](auto& c, auto& value) { return c.SetVScaleLines(value); }},
        {"RecordHScaleStartLine", [](auto& c, auto& value) { return c.SetHScaleStartLine(value); }},
        {"RealTimePlayRecordTwoChannelUserProcessData", [](auto& c, auto& value) {
            return SetFlag(c.m_RealTimePlayRecordTwoChannelUserProcessData, value);
        }},
        {"SaveTempFileForEdit", [](auto& c, auto& value) { return SetFlag(c.m_SaveTempFileForEdit, value); }},
        {"m_edit_sample_rate", [](auto& c, auto& value) { return c.SetEditRate(NumberOrZero(value)); }},
    };
    // clang-format on
    return kParameters;
}

long CTessaronCtrl::SetParam(VARIANT* pParamNameVAT, VARIANT* pParamValueVAT)
{
    LOG_DEBUG("CTessaronCtrl::SetParam(pParamNameVAT:0X%x, pParamValueVAT:0X%x) | ",
              log_address(pParamNameVAT), log_address(pParamValueVAT));
    const CHostArray nameArray(pParamNameVAT);
    const CHostArray valueArray(pParamValueVAT);
    if (!nameArray || !valueArray)
        return kNullPointer;
    const std::string name = nameArray.Text();
    const std::string given = valueArray.Text();
    LOG_INFO("CTessaronCtrl::SetParam | after get from SAFEARRAY, pParamNameVAT is %s, pParamValueVAT is %s",
             name.c_str(), given.c_str());

    const auto parameter = std::ranges::find(Parameters(), name, &Parameter::name);
    if (parameter == Parameters().end()) {
        LOG_INFO("CTessaronCtrl::SetParam| not support parameter name");
        return kBadArgument;
    }
    std::string value = given;
    const long result = parameter->set(*this, value);
    if (value != given)
        valueArray.WriteText(value);
    return result;
}

long CTessaronCtrl::GetParam(VARIANT* pParamNameVAT, VARIANT* pParamValueVATToWrite,
                             long* pParamValueVATToWriteLength)
{
    long* const pLength = pParamValueVATToWriteLength;
    LOG_DEBUG("CTessaronCtrl::GetParam(pParamNameVAT:0X%x, pParamValueVATToWrite:0X%x, "
              "cParamValueVATToWriteLength:%ld) | ",
              log_address(pParamNameVAT), log_address(pParamValueVATToWrite), pLength ? *pLength : 0);
    const CHostArray name(pParamNameVAT);
    const CHostArray target(pParamValueVATToWrite);
    if (!name || !target || !pLength)
        return kNullPointer;

    const struct Answer {
        const char* name;
        std::string text;
        std::size_t threshold; // the host's buffer must be larger
        bool bZeroFirst;
    } answers[] = {
        {"ReAdjustVol", format_float(m_ReAdjustVol), 15, true},
        {"TempPath", m_strTempPath, m_strTempPath.size(), true},
        {"InitSetBoostOn", std::to_string(m_init_set_boost_on), 5, true},
        {"InitSetVol", std::to_string(m_init_set_vol), 10, true},
        {"AutoTuneVolumeEnable", std::to_string(m_AutoTuneVolumeEnable), 5, true},
        {"OriRecordFile", m_strOriRecordFile, m_strOriRecordFile.size(), false},
        {"m_bIsFileLoaded", std::to_string(m_bIsFileLoaded), 2, false},
    };
    const Answer* answer = std::ranges::find(answers, name.Text(), &Answer::name);
    if (answer == std::end(answers)) {
        LOG_INFO("CTessaronCtrl::GetParam| not support parameter name");
        return kBadArgument;
    }

    const auto room = target.Bytes().first(std::clamp(*pLength, 0L, target.Size()));
    if (room.size() <= answer->threshold) {
        *pLength = answer->threshold;
        return kBufferTooSmall;
    }
    if (answer->bZeroFirst)
        std::ranges::fill(room, 0);
    target.WriteText(answer->text);
    return kOk;
}

long CTessaronCtrl::TempPath(std::string& path) const
{
    LOG_DEBUG("CTessaronCtrl::TempPath() | ");
    path = m_strTempPath;
    return kOk;
}

long CTessaronCtrl::SetTempPath(const std::string& folder)
{
    const std::string path = sp::normalize_folder(folder);
    if (sp::create_folder_tree(path) != 0) {
        LOG_ERROR("CTessaronCtrl::SetParam | \"%s\" not exist, and create directory error.", path.c_str());
        return kBadArgument;
    }
    m_strTempPath = path;
    set_record_temp_path();
    return kOk;
}

long CTessaronCtrl::SetEditRate(long rate)
{
    if (rate <= 0) {
        LOG_ERROR("CTessaronCtrl::SetParam | m_edit_sample_rate cannot be %ld", rate);
        return kBadArgument;
    }
    m_edit_sample_rate = rate;
    return kOk;
}

long CTessaronCtrl::SetVScaleLines(const std::string& lines)
{
    std::vector<std::string> items;
    sp::split_str(lines, items, "#", true, false, false, true);
    std::vector<VScaleLineInfo> parsed;
    for (const std::string& item : items) {
        sp::attr_vals values = ParsePairs(std::string(sp::strip_quotes(item)));
        const long level = NumberOrZero(values["LineAtPos"]);
        if (level % kLevelStep != 0 || level > kHighestLevel || level < -kHighestLevel) {
            LOG_ERROR(
                "CTessaronCtrl::SetParam | RecordScaleLineArr error, 只能是5000的倍数,且经验值不能大于30000");
            return kBadArgument;
        }
        parsed.push_back({level, static_cast<COLORREF>(NumberOrZero(values["LineColor"]))});
    }
    m_draw.m_arrVScaleLine = std::move(parsed);
    DoInvalidate();
    return kOk;
}

// Without a position the line is removed.
long CTessaronCtrl::SetHScaleStartLine(const std::string& line)
{
    sp::attr_vals values = ParsePairs(line);
    const bool bPlaced = values.contains("LineAtPosInMs");
    const long position = NumberOrZero(values["LineAtPosInMs"]);
    if (bPlaced && position <= 0) {
        LOG_ERROR("CTessaronCtrl::SetParam | RecordScaleLineArr error, 线的位置要大于0");
        return kBadArgument;
    }
    m_draw.m_nHScaleStartLineInMs = position;
    m_draw.m_clrHScaleStartLine = NumberOrZero(values["LineColor"]);
    DoInvalidate();
    return kOk;
}
