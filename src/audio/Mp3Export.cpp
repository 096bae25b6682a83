#include "audio/Mp3Export.h"

#include "log/Log.h"
#include "util/AudioLevel.h"
#include "util/ResultCodes.h"
#include "util/Saturate.h"

#include <algorithm>

long CMp3Export::Prepare(const CStoredAudio& audio)
{
    if (!Read(audio))
        return kReadFailed;
    const long rate = saturate(audio.Format().nSamplesPerSec);
    if (rate == kPelmoxaMp3Rate || Resample(rate))
        return kOk;
    LOG_ERROR("CMp3Export::Prepare() | cannot resample from %ld Hz", rate);
    return kEncodeFailed;
}

long CMp3Export::Encode(COutputFile& target)
{
    m_szLastBuffer = "pbMp3";
    m_mp3.resize(PelmoxaMp3BufferSize(SampleCount()));
    const int bytes = m_codec.PelmoxaEncodeMp3(m_samples.data(), SampleCount(), m_mp3.data());
    if (bytes <= 0) {
        LOG_ERROR("CMp3Export::Encode() | PelmoxaEncodeMp3 error:%d", bytes);
        return kEncodeFailed;
    }
    const std::span made = std::span(m_mp3).first(bytes);
    const std::span frames(std::ranges::find_if(made, std::identity()), made.end());
    return target.Write(frames.data(), frames.size());
}

bool CMp3Export::Read(const CStoredAudio& audio)
{
    if (audio.Format().wBitsPerSample != 8) {
        m_samples.resize(audio.Bytes() / sizeof(short));
        return audio.Read(m_samples.data(), 0, m_samples.size() * sizeof(short));
    }
    std::vector<std::uint8_t> narrow(audio.Bytes());
    m_szLastBuffer = "pTransferData";
    m_samples.resize(narrow.size());
    if (!audio.Read(narrow.data(), 0, narrow.size()))
        return false;
    ConvertUnsigned8To16(narrow.data(), narrow.size(), m_samples.data());
    return true;
}

bool CMp3Export::Resample(long rate)
{
    if (rate <= 0)
        return false;
    const auto ratio = static_cast<float>(double{kPelmoxaMp3Rate} / rate);
    const long count = saturate(SampleCount() * ratio);
    m_szLastBuffer = "pUltimateData";
    std::vector<short> resampled(count);

    const PcmBufferDesc input{m_samples.data(), SampleCount(), rate};
    PcmBufferDesc output{resampled.data(), count, kPelmoxaMp3Rate};
    const int error = m_codec.PelmoxaResample(&input, &output, 0, 1);
    m_samples = std::move(resampled);
    return error == 0;
}
