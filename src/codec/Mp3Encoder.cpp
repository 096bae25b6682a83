#include "codec/Mp3Encoder.h"

#include "codec/Pelmoxa.h"
#include "util/Handle.h"
#include "util/ResultCodes.h"

#include <lame.h>

#include <algorithm>

namespace {

using unique_encoder = unique_handle<lame_t, lame_close>;

constexpr int kKilobitsPerSecond = 32;
// The encoder makes a floating-point copy of whatever it is given in one call.
constexpr std::size_t kChunkSamples = 16384;

unique_encoder OpenEncoder()
{
    unique_encoder encoder(lame_init());
    const lame_t lame = encoder.get();
    if (!lame)
        return {};
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kPelmoxaMp3Rate);
    lame_set_out_samplerate(lame, kPelmoxaMp3Rate);
    lame_set_brate(lame, kKilobitsPerSecond);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0)
        return {};
    return encoder;
}

} // namespace

int EncodeMp3(std::span<const short> samples, std::span<std::uint8_t> mp3)
{
    const unique_encoder encoder = OpenEncoder();
    if (!encoder)
        return kFailed;

    // LAME takes a room of 0 to mean any room, so it is never called with that.
    for (auto room = mp3; !room.empty();) {
        const int count = std::min(samples.size(), kChunkSamples);
        const int bytes = count > 0 ? lame_encode_buffer(encoder.get(), samples.data(), samples.data(), count,
                                                         room.data(), room.size())
                                    : lame_encode_flush(encoder.get(), room.data(), room.size());
        if (bytes < 0)
            break;
        room = room.subspan(bytes);
        if (count == 0)
            return mp3.size() - room.size();
        samples = samples.subspan(count);
    }
    return kFailed;
}
