/*
 * Reads raw PCM samples and widens each to a 32-bit integer with its highest bit at the top, so
 * that all widths share one scale.
 */
#include "audio/mp3dec/PcmSamples.h"

#include "audio/mp3dec/Console.h"

namespace mp3dec {
namespace {

int unpack_sample(byte_span bytes, bool other_order)
{
    // An unsigned byte stands for the middle of the step that it covers.
    if (bytes.size() == 1 && other_order)
        return (bytes[0] ^ 0x80) << 24 | 0x7F0000;

    unsigned value = 0;
    // Without `other_order` the last byte is the highest: 34 12 becomes 0x1234, then 0x12340000
    // after a shift of 16.
    for (std::size_t index = 0; index < bytes.size(); ++index)
        value = value << 8 | bytes[other_order ? index : bytes.size() - 1 - index];
    return static_cast<int>(value << 8 * (sizeof value - bytes.size()));
}

} // namespace

int read_pcm_samples(std::FILE* stream, const pcm_state& pcm, std::span<int> values)
{
    if (pcm.bits != 8 && pcm.bits != 16 && pcm.bits != 24 && pcm.bits != 32) {
        error_text("Only 8, 16, 24 and 32 bit input files supported \n");
        return -1;
    }
    if (pcm.bits != 8 && pcm.unsigned_asked) {
        error_text("Unsigned input only supported with bitwidth 8\n");
        return -1;
    }

    const bool other_order = pcm.bits == 8 ? pcm.unsigned_8bit : pcm.big_endian != pcm.swap;
    const int count = unpack_pcm_samples(stream, values, pcm.bits / 8, other_order);
    // An error discards the samples already unpacked, while the end of the file just gives a
    // smaller count.
    if (std::ferror(stream)) {
        error_text("Error reading input file\n");
        return -1;
    }
    return count;
}

int unpack_pcm_samples(std::FILE* stream, std::span<int> values, int bytes_per_sample, bool other_order)
{
    if (values.empty())
        return 0;
    std::vector<std::uint8_t> bytes(values.size() * bytes_per_sample);
    // An incomplete last sample is dropped: 7 bytes of 16-bit input give 3.
    const int count = io_read_bytes(stream, bytes.data(), bytes.size()) / bytes_per_sample;
    for (int index = 0; index < count; ++index)
        values[index] =
            unpack_sample(byte_span(bytes).subspan(index * bytes_per_sample, bytes_per_sample), other_order);
    return count;
}

} // namespace mp3dec
