#include "control/RandomArguments.h"

#include "control/Fixture.h"
#include "util/WideText.h"

#include <cmath>

namespace {

constexpr long kLargestBuffer = 70000;

// clang-format off
constexpr const char* kParameters[] = {
    "ReAdjustVol", "TempPath", "InitSetBoostOn", "InitSetVol", "AutoTuneVolumeEnable", "OriRecordFile",
    "AppendOneTagInfo", "AppendOneTagInfo", "DeleteOneTag", "ClearAllTag", "PlayVolThreshold", "RecDeviceId",
    "RecDeviceIdInActive", "PlayDeviceId", "PlayDeviceIdInActive", "RealTimePlayForRecord",
    "RealTimePlayForRecord", "RecordVScaleLineArr", "RecordHScaleStartLine", "SaveTempFileForEdit",
    "RealTimePlayRecordTwoChannelUserProcessData", "m_edit_sample_rate", "m_bIsFileLoaded", "",
};
// clang-format on

VARTYPE TypeOf(const TYPEDESC& type)
{
    if (type.vt == VT_PTR)
        return VT_BYREF | TypeOf(*type.lptdesc);
    return type.vt == VT_USERDEFINED ? VARTYPE{VT_I4} : type.vt;
}

VARIANT Reference(VARTYPE type, void* target)
{
    VARIANT variant{};
    variant.vt = VT_BYREF | type;
    variant.byref = target;
    return variant;
}

} // namespace

std::vector<Member> MembersOf(IDispatch& control)
{
    com_ptr<ITypeInfo> info;
    if (FAILED(control.GetTypeInfo(0, 0, info.GetAddressOf())))
        return {};
    const auto nameOf = [&](MEMBERID id) {
        BSTR name = nullptr;
        info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
        const scope_exit free([&] { SysFreeString(name); });
        return wide_to_ansi(name);
    };

    std::vector<Member> members;
    FUNCDESC* method;
    for (UINT i = 0; SUCCEEDED(info->GetFuncDesc(i, &method)); ++i) {
        const scope_exit release([&] { info->ReleaseFuncDesc(method); });
        members.push_back({nameOf(method->memid), method->memid, DISPATCH_METHOD, {}});
        for (const ELEMDESC& parameter : std::span(method->lprgelemdescParam, method->cParams))
            members.back().parameters.push_back(TypeOf(parameter.tdesc));
    }
    VARDESC* property;
    for (UINT i = 0; SUCCEEDED(info->GetVarDesc(i, &property)); ++i) {
        const scope_exit release([&] { info->ReleaseVarDesc(property); });
        const MEMBERID id = property->memid;
        members.push_back({nameOf(id), id, DISPATCH_PROPERTYGET, {}});
        members.push_back({nameOf(id), id, DISPATCH_PROPERTYPUT, {TypeOf(property->elemdescVar.tdesc)}});
    }
    return members;
}

RandomArguments::RandomArguments(const Member& member, Dice& dice, long blockBytes, UINT* callback)
    : description(member.name), m_dice(dice)
{
    FitToMember(member.name, blockBytes, callback);
    for (std::size_t i = values.size(); i < member.parameters.size(); ++i)
        values.push_back(Make(member.parameters[i]));

    // Beside a raw pointer a misfit could turn into a size.
    const bool bRaw = std::ranges::any_of(values, [](const VARIANT& value) {
        return value.vt == (VT_BYREF | VT_I2) || value.vt == (VT_BYREF | VT_I1);
    });
    if (!values.empty() && !bRaw && dice.OneIn(20)) {
        VARIANT& victim = values[dice.Below(values.size())];
        if (victim.vt != VT_BSTR)
            victim = Misfit();
    }
}

/// Makes the leading arguments that must agree with each other, or that chance would never get right.
void RandomArguments::FitToMember(const std::string& name, long blockBytes, UINT* callback)
{
    const long size =
        m_dice.OneIn(3) ? m_dice.Below(kLargestBuffer) : std::min(m_dice.Number(), kLargestBuffer);
    if (name == "GetWavData") {
        values = {Make(VT_I4), Number(size), Pointer(VT_I2, 2 * std::max(size, 0L))};
    } else if (name == "GetBufferData") {
        values = {Make(VT_I4), Pointer(VT_I1, blockBytes)};
    } else if (name == "SetNewBufferData" || name == "SetBufferData") {
        values = {Pointer(VT_I1, std::max(size, 0L)), Number(size)};
    } else if (name == "SetSoundInCallBack") {
        values = {Reference(VT_UINT, m_dice.OneIn(4) ? nullptr : callback)};
    } else if (name == "SetParam" || name == "GetParam") {
        const std::string parameter = m_dice.Pick(kParameters);
        values = {TextArray(parameter), TextArray(ValueOf(parameter))};
    } else if (m_dice.OneIn(5)) {
        return;
    } else if (name == "RealTimePlay") {
        values = {TextArray(kStreamFormat)};
    } else if (name == "AppendPlayData") {
        const Bytes piece = WavBytes(Noise(m_dice.Below(3000)));
        values = {Array(piece), Number(piece.size() - m_dice.Below(45))};
    } else if (name == "PlayWithFormat") {
        values = {Text("raw.pcm"), Number(0), Number(m_dice.Pick({6000, 8000})), Number(16), Number(1)};
    }
}

VARIANT RandomArguments::Make(VARTYPE type)
{
    switch (type) {
    case VT_I4:
    case VT_UI4:
    case VT_UINT:
        return Number(m_dice.Number());
    case VT_R4:
        return ToVariant(m_dice.Pick<float>({0, -1, 1e-40f, 3e38f, -3e38f, INFINITY, NAN, 0.5f, 60, 80}));
    case VT_BSTR:
    case VT_LPWSTR:
        return Text(Path());
    case VT_BYREF | VT_I2:
        return Pointer(VT_I2, 44);
    case VT_BYREF | VT_I4: {
        const VARIANT number = Number(m_dice.OneIn(2) ? kLargestBuffer : m_dice.Number());
        const VARIANT pointer = Pointer(VT_I4, sizeof(long));
        if (pointer.plVal)
            *pointer.plVal = number.lVal;
        return m_dice.OneIn(2) ? pointer : Variable(number);
    }
    case VT_BYREF | VT_VARIANT:
        return Array(Bytes(m_dice.Below(m_dice.Pick({3L, 100L, 8000L, 8000L, kLargestBuffer})), 0x55));
    default:
        ADD_FAILURE() << description << " has a parameter of type " << type;
        return {};
    }
}

VARIANT RandomArguments::Number(long value)
{
    description += " " + std::to_string(value);
    return ToVariant(value);
}

VARIANT RandomArguments::Text(const std::string& text)
{
    description += " \"" + text.substr(0, 40) + '"';
    return ToVariant(SysAllocString(ansi_to_wide(text).c_str()));
}

VARIANT RandomArguments::Pointer(VARTYPE type, long bytes)
{
    const bool bNull = m_dice.OneIn(20) || bytes > 100 * kLargestBuffer;
    description += bNull ? " null" : " pointer";
    return Reference(type, bNull ? nullptr : m_buffers.emplace_back(bytes).data());
}

VARIANT RandomArguments::Array(const Bytes& bytes)
{
    description += " [" + std::to_string(bytes.size()) + "]";
    const GuardedBuffer& buffer = m_buffers.emplace_back(bytes.size());
    std::ranges::copy(bytes, buffer.data());
    m_arrays.push_back(
        {1, FADF_STATIC | FADF_FIXEDSIZE, 1, 0, buffer.data(), {{bytes.size(), m_dice.Number()}}});

    VARIANT array{};
    array.vt = VT_ARRAY | m_dice.Pick({VT_UI1, VT_I1});
    array.parray = &m_arrays.back();
    if (m_dice.OneIn(3))
        array = Reference(array.vt, &Variable(array).pvarVal->parray);
    return m_dice.OneIn(3) ? array : Variable(array);
}

/// With or without its closing zero.
VARIANT RandomArguments::TextArray(const std::string& text)
{
    description += " \"" + text.substr(0, 200) + '"';
    Bytes bytes(text.begin(), text.end());
    bytes.resize(bytes.size() + m_dice.Pick({0, 1, 20}));
    return Array(bytes);
}

VARIANT RandomArguments::Variable(const VARIANT& value)
{
    return ToVariant(&m_variables.emplace_back(value));
}

/// What a careless script might pass for anything.
VARIANT RandomArguments::Misfit()
{
    VARIANT misfit{};
    const long kind = m_dice.Below(6);
    description += " but misfit " + std::to_string(kind);
    switch (kind) {
    case 0:
        misfit.vt = m_dice.Pick({VT_EMPTY, VT_NULL, VT_ERROR, VT_BOOL, VT_DATE});
        return misfit;
    case 1:
        return Make(VT_R4);
    case 2:
        return Variable(Make(VT_I4));
    case 3:
        return Text(m_dice.Pick({"", "12", "1e99", "text"}));
    case 4:
        misfit.vt = VT_ARRAY | VT_UI1;
        return Variable(misfit);
    default:
        misfit.vt = VT_ARRAY | VT_I2;
        misfit.parray = &m_arrays.emplace_back(
            SAFEARRAY{1, FADF_STATIC, 2, 0, m_buffers.emplace_back(20).data(), {{10, 0}}});
        return Variable(misfit);
    }
}

std::string RandomArguments::Path()
{
    if (m_dice.OneIn(6))
        return m_dice.Pick<std::string>({"", ".", "temp", "no\\such.wav", "a?*.wav", "%s%n.mp3",
                                         "\xE9\x5C.wav", std::string(m_dice.Between(200, 300), 'x') + ".wav",
                                         std::string(5000, 'x') + ".mp3"});
    return m_dice.Pick({"long.wav", "long.wav", "long.wav", "short.wav", "empty.wav", "stereo.wav", "raw.pcm",
                        "raw.pcm", "out.wav", "out.wav", "out.pcm", "out.mp3"});
}

std::string RandomArguments::Pairs(std::initializer_list<const char*> keys)
{
    std::string pairs;
    for (const char* key : keys) {
        const long number = m_dice.OneIn(3) ? 5000 * m_dice.Between(-7, 7) : m_dice.Number();
        if (!m_dice.OneIn(10))
            pairs += std::string(key) + "=" + std::to_string(number) + ";";
    }
    return pairs;
}

std::string RandomArguments::ValueOf(const std::string& parameter)
{
    if (parameter == "TempPath")
        return "temp\\" + Path().substr(0, 100); // deeper than this, the test could not clear it away
    if (parameter == "OriRecordFile")
        return Path();
    if (m_dice.OneIn(6))
        return m_dice.Pick(
            {"", "nan", "-inf", "1e99", "0.5", "99999999999999999999", "=;=;;#\"", "\"", "%n"});
    if (parameter == "AppendOneTagInfo")
        return Pairs({"__TAG_TIME_BEGIN_IN_MS__", "__TAG_TIME_END_IN_MS__", "__TAG_TEXT__",
                      "__TAG_BACK_COLOR__"}) +
               m_dice.Pick({"__TAG_POSITION__=UP", "__TAG_POSITION__=DOWN"});
    if (parameter == "RecordVScaleLineArr")
        return Pairs({"LineAtPos", "LineColor"}) + "#";
    if (parameter == "RecordHScaleStartLine")
        return Pairs({"LineAtPosInMs", "LineColor"});
    return std::to_string(m_dice.Number());
}
