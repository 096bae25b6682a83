/*
 * Finds the format and the samples of a WAV stream by hopping from chunk header to chunk header,
 * on top of integer readers that fix the byte order themselves. probe_riff_wave and read_riff_wave
 * consume the "RIFF" tag first, while read_wave_data starts behind it; all three then rely on
 * walk_chunks. The walk leaves the stream at no useful position, so the samples are read after a
 * seek to the offset it found.
 */
#include "audio/RiffProbe.h"

#include "util/Saturate.h"

#include <mmreg.h>

namespace {

constexpr int kMaxChunks = 20;
constexpr std::int64_t kChunkHeaderBytes = 8;
constexpr std::int64_t kMinFormatBytes = 16;

constexpr long chunk_id(const char (&text)[5])
{
    // Packs the letters in the order in which read_be32 delivers them, so that the two compare
    // directly.
    return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3];
}

int read_byte(std::FILE* stream)
{
    return std::fgetc(stream) & 0xFF;
}

WAVEFORMATEX read_format(std::FILE* stream, std::int64_t size)
{
    WAVEFORMATEXTENSIBLE chunk{};
    // A 16-byte chunk leaves the rest of the structure zero, and a longer one is cut at the
    // structure's size.
    std::fread(&chunk, 1, std::min<std::int64_t>(size, sizeof chunk), stream);
    if (chunk.Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && std::in_range<WORD>(chunk.SubFormat.Data1))
        chunk.Format.wFormatTag = static_cast<WORD>(chunk.SubFormat.Data1);
    // These have one width only, but some writers state that of the decoded samples.
    if (IsCompanded(chunk.Format))
        chunk.Format.wBitsPerSample = 8;
    // The extra bytes are not handed on with the format, so it must not announce them.
    chunk.Format.cbSize = 0;
    return chunk.Format;
}

/// The stream stands just past "RIFF".
std::optional<riff_wave_layout> walk_chunks(std::FILE* stream)
{
    read_le32(stream); // the RIFF size, which writers to a pipe cannot know
    if (read_be32(stream) != chunk_id("WAVE"))
        return std::nullopt;
    std::int64_t position = _ftelli64(stream);
    _fseeki64(stream, 0, SEEK_END);
    const std::int64_t file_end = _ftelli64(stream);

    riff_wave_layout layout;
    bool have_format = false;
    // Ends as soon as both chunks are known, in whichever order they come.
    for (int i = 0; i < kMaxChunks && !(have_format && layout.data_offset); ++i) {
        if (position + kChunkHeaderBytes > file_end || _fseeki64(stream, position, SEEK_SET) != 0)
            break;
        const long id = read_be32(stream);
        // Through unsigned, since a size of 2 GB or more would otherwise turn negative.
        const std::int64_t stated = static_cast<std::uint32_t>(read_le32(stream));
        position += kChunkHeaderBytes;
        // A chunk cut short by the file's end keeps what is there: 1000 bytes stated with 600 left
        // count as 600.
        std::int64_t size = std::min(stated, file_end - position);

        if (id == chunk_id("fmt ")) {
            if (size < kMinFormatBytes)
                return std::nullopt;
            layout.format = read_format(stream, size);
            have_format = true;
        } else if (id == chunk_id("data")) {
            if (stated == 0)
                size = file_end - position;
            layout.data_offset = position;
            layout.data_bytes = size;
        }
        // Chunks start at even offsets, so one of 5 bytes is followed by a pad byte and takes 6.
        position += size + size % 2;
    }
    layout.canonical = have_format && layout.data_offset == sizeof(WavHeader) &&
                       layout.data_offset + layout.data_bytes == file_end;
    return layout;
}

bool read_riff_tag(std::FILE* stream)
{
    return stream && read_be32(stream) == chunk_id("RIFF");
}

} // namespace

long read_le16(std::FILE* stream)
{
    // Read in a statement of its own, because the operands of | have no fixed order of evaluation
    // and the bytes could change places.
    const int low = read_byte(stream);
    return static_cast<short>(read_byte(stream) << 8 | low);
}

long read_le32(std::FILE* stream)
{
    // The mask removes the sign extension: a low half of 0x8000 comes back as -32768 and would
    // fill the upper half with ones.
    const long low = read_le16(stream) & 0xFFFF;
    return read_le16(stream) << 16 | low;
}

long read_be16(std::FILE* stream)
{
    const int high = read_byte(stream);
    return static_cast<short>(high << 8 | read_byte(stream));
}

long read_be32(std::FILE* stream)
{
    const long high = read_be16(stream);
    return high << 16 | (read_be16(stream) & 0xFFFF);
}

bool IsCompanded(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_ALAW || format.wFormatTag == WAVE_FORMAT_MULAW;
}

std::optional<riff_wave_layout> probe_riff_wave(std::FILE* stream)
{
    return read_riff_tag(stream) ? walk_chunks(stream) : std::nullopt;
}

bool read_riff_wave(std::FILE* stream, std::vector<short>& samples)
{
    return read_riff_tag(stream) && read_wave_data(stream, samples);
}

bool read_wave_data(std::FILE* stream, std::vector<short>& samples)
{
    const auto layout = walk_chunks(stream);
    if (layout && layout->data_offset && _fseeki64(stream, layout->data_offset, SEEK_SET) == 0) {
        // An odd last byte is left out, and the second resize trims the vector to the samples that
        // really arrived.
        samples.resize(saturate<std::size_t>(layout->data_bytes / 2));
        samples.resize(std::fread(samples.data(), sizeof(short), samples.size(), stream));
    }
    return layout.has_value();
}
