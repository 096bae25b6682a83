#include "codec/Pelmoxa.h"

#include "codec/Mp3Encoder.h"
#include "codec/Telephony.h"
#include "util/Resampler.h"
#include "util/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

/// Checks the buffers, and writes what `decode` makes of each byte of the source.
template <class Decode>
int DecodeBytes(const std::uint8_t* source, long sourceBytes, std::uint8_t* target, long* targetBytes,
                Decode decode)
{
    constexpr long kGrowth = sizeof decode(0);
    if (!targetBytes || (sourceBytes > 0 && (!source || !target)))
        return kNullPointer;
    if (sourceBytes < 0)
        return kBadSize;
    if (*targetBytes / kGrowth < sourceBytes)
        return kBufferTooSmall;
    for (long i = 0; i < sourceBytes; ++i) {
        const auto decoded = decode(source[i]);
        std::memcpy(target + i * kGrowth, &decoded, kGrowth);
    }
    *targetBytes = sourceBytes * kGrowth;
    return kOk;
}

// Nothing here throws, so the exports need no guard.
class CPelmoxa final : public IPelmoxa {
public:
    int PelmoxaInit() override { return kOk; }
    int PelmoxaUninit() override { return kOk; }
    int PelmoxaReserved2() override { return kFailed; }
    int PelmoxaReserved4() override { return kFailed; }
    int PelmoxaReserved5() override { return kFailed; }
    int PelmoxaReserved9() override { return kFailed; }

    int PelmoxaEncodeMp3(const short* samples, long count, std::uint8_t* mp3) override
    {
        if (count < 0 || !mp3 || (count > 0 && !samples))
            return kFailed;
        return EncodeMp3({samples, samples + count}, {mp3, mp3 + PelmoxaMp3BufferSize(count)});
    }

    int PelmoxaDecodeALaw(const std::uint8_t* source, long sourceBytes, std::uint8_t* target,
                          long* targetBytes) override
    {
        return DecodeBytes(source, sourceBytes, target, targetBytes, DecodeALaw);
    }

    int PelmoxaDecodeMuLaw(const std::uint8_t* source, long sourceBytes, std::uint8_t* target,
                           long* targetBytes) override
    {
        return DecodeBytes(source, sourceBytes, target, targetBytes, DecodeMuLaw);
    }

    int PelmoxaConvAudioFormat(const PelmoxaAudioData* input, PelmoxaAudioData* output) override
    {
        if (!input || !output)
            return kNullPointer;
        const std::pair formats(input->format, output->format);
        if (formats != std::pair(kPelmoxaAdpcm6000, kPelmoxaPcm6000) &&
            formats != std::pair(kPelmoxaAdpcm8000, kPelmoxaPcm8000))
            return kBadArgument;
        return DecodeBytes(input->data, input->length, output->data, &output->length, CAdpcmDecoder());
    }

    int PelmoxaResample(const PcmBufferDesc* input, PcmBufferDesc* output, int converter,
                        int channels) override
    {
        if (!input || !output || (input->count > 0 && !input->data) || (output->count > 0 && !output->data))
            return kNullPointer;
        if (input->count < 0 || output->count < 0)
            return kBadSize;

        std::span rest(output->data, output->count);
        const auto store = [&](std::span<const float> made) {
            made = made.first(std::min(made.size(), rest.size()));
            src_float_to_short_array(made.data(), rest.data(), made.size());
            rest = rest.subspan(made.size());
        };
        CResampler resampler(input->rate, output->rate,
                             converter == SRC_SINC_BEST_QUALITY ? SRC_SINC_MEDIUM_QUALITY : converter,
                             channels);
        const int error = resampler.Process({input->data, input->data + input->count}, true, store);
        std::ranges::fill(rest, 0);
        return error ? kFailed : kOk;
    }
};

// Without state, one instance serves every caller and there is nothing to free.
constinit CPelmoxa g_instance;

} // namespace

int CreatePelmoxa(IPelmoxa** instance)
{
    if (!instance)
        return kNullPointer;
    *instance = &g_instance;
    return kOk;
}

void DestroyPelmoxa(IPelmoxa*) {}
