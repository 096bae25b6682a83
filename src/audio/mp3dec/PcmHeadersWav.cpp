/*
 * Reads a WAV header chunk by chunk up to the start of the samples, and writes the plain 44-byte
 * form of it. The format chunk fills a wav_format, other chunks are skipped, and the data chunk
 * ends the search and has the format judged. The format chunk must therefore come before the data.
 */
#include "audio/mp3dec/PcmHeaders.h"

#include "audio/mp3dec/Console.h"

namespace mp3dec {
namespace {

// Bounds the search, so a file with no data chunk among its first 20 is given up as corrupt.
constexpr int kMostChunks = 20;
constexpr int kFormatBytes = 16;
constexpr int kExtensionBytes = 10; // up to the first word of the sub-format
constexpr int kPcmTag = 1;
constexpr int kExtensibleTag = 0xFFFE;

// The zeros matter when the data chunk comes first: a tag of 0 is not PCM, so the file is refused.
struct wav_format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    int sample_rate = 0;
    std::uint16_t bits = 0;
};

unsigned block_align(unsigned channels, unsigned bits)
{
    // Bits are rounded up to whole bytes: 12 bits take 2, so a stereo frame takes 4.
    return channels * ((bits + 7) / 8);
}

bool read_format_chunk(std::FILE* stream, std::uint32_t size, wav_format& format)
{
    if (size < kFormatBytes)
        return false;
    format.tag = io_read_le16(stream);
    format.channels = io_read_le16(stream);
    format.sample_rate = io_read_le32(stream);
    skip_bytes(stream, 6, SEEK_CUR); // the byte rate and the block align follow from the rest
    format.bits = io_read_le16(stream);

    std::int64_t left = padded_size(size) - kFormatBytes;
    // The real tag of an extensible format is the first word of its sub-format. With a size of 40,
    // 24 bytes are left after the basic fields, and 14 after 8 are skipped and 2 read.
    if (format.tag == kExtensibleTag && size >= kFormatBytes + kExtensionBytes) {
        skip_bytes(stream, kExtensionBytes - 2, SEEK_CUR);
        format.tag = io_read_le16(stream);
        left -= kExtensionBytes;
    }
    return skip_bytes(stream, left, SEEK_CUR) == 0;
}

header_result accept_format(lame_t gfp, const wav_format& format, std::uint32_t data_bytes, pcm_state& pcm)
{
    if (format.tag != kPcmTag) {
        error_text("Unsupported data format: 0x%04X\n", format.tag);
        return header_result::unsupported;
    }
    // Has to come before the division, where 0 bits would make the frame 0 bytes long. No channels
    // would do the same, so the count is then 0 and set_input_format() refuses the file.
    if (format.bits == 0)
        return header_result::corrupt;
    // For example, 176400 bytes of 16-bit stereo are 44100 samples per channel.
    const unsigned long samples =
        format.channels ? data_bytes / block_align(format.channels, format.bits) : 0;
    if (!set_input_format(gfp, format.channels, format.sample_rate, samples))
        return header_result::unsupported;
    pcm.bits = format.bits;
    pcm.unsigned_8bit = true;
    return header_result::accepted;
}

} // namespace

header_result read_wav_header(lame_t gfp, std::FILE* stream, pcm_state& pcm)
{
    io_read_le32(stream); // the file's size
    if (io_read_be32(stream) != chunk_id("WAVE"))
        return header_result::corrupt;

    wav_format format;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        const int id = io_read_be32(stream);
        const std::uint32_t size = io_read_le32(stream);
        if (std::feof(stream))
            break;
        if (id == chunk_id("data"))
            return accept_format(gfp, format, size, pcm);
        const bool passed = id == chunk_id("fmt ") ? read_format_chunk(stream, size, format)
                                                   : skip_bytes(stream, padded_size(size), SEEK_CUR) == 0;
        if (!passed)
            break;
    }
    return header_result::corrupt;
}

int write_wav_header(std::FILE* stream, unsigned data_bytes, unsigned rate, unsigned channels, unsigned bits)
{
    io_write_be32(stream, chunk_id("RIFF"));
    // The size leaves out the first 8 of the 44 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    io_write_le32(stream, data_bytes + 36);
    io_write_be32(stream, chunk_id("WAVE"));
    io_write_be32(stream, chunk_id("fmt "));
    io_write_le32(stream, kFormatBytes);
    io_write_le16(stream, kPcmTag);
    io_write_le16(stream, channels);
    io_write_le32(stream, rate);
    io_write_le32(stream, rate * block_align(channels, bits));
    io_write_le16(stream, block_align(channels, bits));
    io_write_le16(stream, bits);
    io_write_be32(stream, chunk_id("data"));
    io_write_le32(stream, data_bytes);
    // The stream's error flag stays set once raised, so one test after the last write covers them
    // all.
    return std::ferror(stream) ? -1 : 0;
}

} // namespace mp3dec
