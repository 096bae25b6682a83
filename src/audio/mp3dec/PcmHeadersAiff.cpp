/*
 * Walks the chunks of an AIFF or AIFC file, collects their fields in an aiff_format, and judges
 * them only when the walk is over. The description and the samples may come in either order. If
 * the description comes first, the walk stops at the first sample; otherwise the place of the
 * samples is kept and the stream goes back there at the end.
 */
#include "audio/mp3dec/PcmHeaders.h"

#include "audio/mp3dec/Console.h"
#include "util/Saturate.h"

namespace mp3dec {
namespace {

constexpr int kChunkHeaderBytes = 8;

struct aiff_format {
    bool has_compression = false; // the form is "AIFC"
    // Plain AIFF has no such field and keeps this default, which accept_format() treats as
    // big-endian.
    int compression = chunk_id("NONE");

    bool has_common = false;
    int channels = 0;
    std::uint32_t frames = 0;
    int bits = 0;
    double sample_rate = 0;

    bool has_sound = false;
    std::uint32_t sound_offset = 0; // from the end of the sound chunk's two fields
    int block_size = 0;
    std::int64_t passed_sound = -1; // where the samples start, when they came before their description
};

/// These two give the bytes that they have read.
int read_common_chunk(std::FILE* stream, aiff_format& format)
{
    // The fields take 2 + 4 + 2 + 10 = 18 bytes, and the compression type of AIFC 4 more. The
    // compression's name may follow; read_chunks() skips it as the unread part.
    format.has_common = true;
    format.channels = io_read_be16(stream);
    format.frames = io_read_be32(stream);
    format.bits = io_read_be16(stream);
    format.sample_rate = io_read_extended(stream);
    if (!format.has_compression)
        return 18;
    format.compression = io_read_be32(stream);
    return 22;
}

int read_sound_chunk(std::FILE* stream, aiff_format& format)
{
    format.has_sound = true;
    format.sound_offset = io_read_be32(stream);
    format.block_size = io_read_be32(stream);
    // With the description known, the stream can simply stay here. Otherwise the place is noted:
    // if this is the first chunk and the offset is 0, that is byte 12 + 8 + 8 = 28.
    format.passed_sound = format.has_common ? -1 : ftello64(stream) + format.sound_offset;
    return 8;
}

bool read_chunks(std::FILE* stream, std::int64_t left, aiff_format& format)
{
    while (left > 0) {
        const int id = io_read_be32(stream);
        const std::int64_t size = padded_size(io_read_be32(stream));
        // Running out of file is no failure here; accept_format() decides whether enough was
        // found.
        if (std::feof(stream))
            break;
        const int read = id == chunk_id("COMM")   ? read_common_chunk(stream, format)
                         : id == chunk_id("SSND") ? read_sound_chunk(stream, format)
                                                  : 0;
        // Leaves the stream at the first sample, so chunks after the sound are not read.
        if (id == chunk_id("SSND") && format.has_common)
            return skip_bytes(stream, format.sound_offset, SEEK_CUR) == 0;
        // A chunk may not be smaller than the fields taken from it: an AIFC description that
        // claims 18 bytes fails, as 22 were read.
        if (size < read || skip_bytes(stream, size - read, SEEK_CUR) != 0)
            return false;
        left -= kChunkHeaderBytes + size;
    }
    return true;
}

bool check_aiff_format(const aiff_format& format)
{
    if (!format.has_sound)
        error_text("ERROR: input sound data is not PCM\n");
    else if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32)
        error_text("ERROR: input sound data is not 8, 16, 24 or 32 bits\n");
    else if (format.channels != 1 && format.channels != 2)
        error_text("ERROR: input sound data is not mono or stereo\n");
    else if (format.block_size != 0)
        error_text("ERROR: block size of input sound data is not 0 bytes\n");
    else
        return true;
    return false;
}

header_result accept_format(lame_t gfp, std::FILE* stream, const aiff_format& format, pcm_state& pcm)
{
    const bool big_endian = format.compression == chunk_id("NONE") || format.compression == chunk_id("twos");
    // A file without a sound chunk passes this test only if it claims 0 frames, and
    // check_aiff_format() then refuses it as unsupported.
    if ((!big_endian && format.compression != chunk_id("sowt")) || !format.has_common ||
        (!format.has_sound && format.frames != 0))
        return header_result::corrupt;

    // An infinite or undefined rate becomes 0, which set_input_format() refuses.
    const int sample_rate = std::isfinite(format.sample_rate) ? saturate<int>(format.sample_rate) : 0;
    if (!check_aiff_format(format) || !set_input_format(gfp, format.channels, sample_rate, format.frames))
        return header_result::unsupported;
    if (format.passed_sound >= 0 && skip_bytes(stream, format.passed_sound, SEEK_SET) != 0) {
        error_text("Can't rewind stream to audio data position\n");
        return header_result::unsupported;
    }
    pcm.bits = format.bits;
    // Big-endian samples flip the flag and little-endian ones leave it, so a swap that was already
    // set is cancelled by big-endian data.
    pcm.swap = pcm.swap != big_endian;
    pcm.unsigned_8bit = false;
    return header_result::accepted;
}

} // namespace

header_result read_aiff_header(lame_t gfp, std::FILE* stream, pcm_state& pcm)
{
    const std::uint32_t size = io_read_be32(stream);
    const int form = io_read_be32(stream);
    aiff_format format{.has_compression = form == chunk_id("AIFC")};
    // The size includes the four bytes of the form type, which have been read: a size of 50 leaves
    // 46 for chunks.
    if ((form != chunk_id("AIFF") && !format.has_compression) ||
        !read_chunks(stream, std::int64_t{size} - sizeof form, format))
        return header_result::corrupt;
    return accept_format(gfp, stream, format, pcm);
}

} // namespace mp3dec
