#include "audio/MpegProbe.h"

#include "audio/mp3dec/MpegFrameReader.h"
#include "util/FileMgr.h"
#include "util/ResultCodes.h"

#include <cstring>

namespace {

constexpr int kReservedVersion = 1;
constexpr int kSingleChannelMode = 3;
constexpr int kConvincingFrames = 4;

// By the version bits and the sampling-frequency index.
constexpr DWORD FrequencyIndex[4][4] = {
    {11025, 12000, 8000, 0},  // MPEG 2.5
    {},                       // reserved
    {22050, 24000, 16000, 0}, // MPEG-2
    {44100, 48000, 32000, 0}, // MPEG-1
};

} // namespace

long id3_tag_info::probe_id3v2(std::FILE* stream, bool& found)
{
    found = flg_have_v2 = false;
    v2_size = 0;
    v2_head = {};
    if (std::fread(v2_head.data(), 1, v2_head.size(), stream) == 0)
        return kReadFailed;
    found = flg_have_v2 = std::memcmp(v2_head.data(), "ID3", 3) == 0;
    for (std::size_t i = 6; found && i < v2_head.size(); ++i)
        v2_size = v2_size << 7 | (v2_head[i] & 0x7F);
    return kOk;
}

long id3_tag_info::probe_id3v1(std::FILE* stream, bool& found)
{
    found = flg_have_v1 = false;
    if (_fseeki64(stream, -std::ssize(v1_buf), SEEK_END) != 0 ||
        std::fread(v1_buf.data(), v1_buf.size(), 1, stream) != 1)
        return kReadFailed;
    found = flg_have_v1 = std::memcmp(v1_buf.data(), "TAG", 3) == 0;
    return kOk;
}

long id3_tag_info::probe_id3_tags(std::FILE* stream, bool& found)
{
    const scope_exit restore(
        [stream, position = _ftelli64(stream)] { _fseeki64(stream, position, SEEK_SET); });
    const long result = probe_id3v2(stream, found);
    return result != kOk || found ? result : probe_id3v1(stream, found);
}

long id3_tag_info::probe_file(const char* path, bool& found)
{
    found = false;
    const unique_stream stream(path ? std::fopen(path, "rb") : nullptr);
    return stream ? probe_id3_tags(stream.get(), found) : kCannotOpen;
}

long id3_tag_info::skip_id3v2(std::FILE* stream)
{
    bool flg_have_tag = false;
    const long result = probe_id3_tags(stream, flg_have_tag);
    if (flg_have_v2)
        _fseeki64(stream, v2_head.size() + v2_size, SEEK_CUR);
    return result;
}

bool get_mp3_wave_format(std::FILE* stream, WAVEFORMATEX& format)
{
    if (!stream)
        return false;
    std::rewind(stream);
    id3_tag_info id3_tag_;
    id3_tag_.skip_id3v2(stream);

    std::uint8_t header[4];
    if (std::fread(header, sizeof header, 1, stream) != 1)
        return false;
    const bool sync = header[0] == 0xFF && (header[1] & 0xE0) == 0xE0;
    const int version = header[1] >> 3 & 3;
    if (!sync || version == kReservedVersion)
        return false;

    const WORD channels = header[3] >> 6 == kSingleChannelMode ? 1 : 2;
    format = PcmFormat(FrequencyIndex[version][header[2] >> 2 & 3], 16, channels);
    format.nBlockAlign = 2;
    format.cbSize = sizeof format;
    return true;
}

bool may_be_mpeg_audio(std::FILE* stream)
{
    WAVEFORMATEX format;
    if (get_mp3_wave_format(stream, format))
        return true;
    std::rewind(stream);
    bool tagged = false;
    id3_tag_info().probe_id3v2(stream, tagged);
    std::rewind(stream);
    return tagged || mp3dec::mpeg_frame_reader(stream, 0).next().has_value();
}

bool is_surely_mpeg_audio(std::FILE* stream)
{
    std::rewind(stream);
    id3_tag_info().skip_id3v2(stream);
    for (int frame = 0; frame < kConvincingFrames; ++frame) {
        std::array<std::uint8_t, mp3dec::kHeaderBytes> bytes{};
        std::fread(bytes.data(), bytes.size(), 1, stream);
        const auto header = mp3dec::parse_mpeg_header(bytes);
        // The sync of Layer I is that very sample of -1, which a periodic sound repeats.
        if (!header || header->layer == 1 || header->free_format())
            return false;
        _fseeki64(stream, header->bytes_at(header->kbps) + header->padding_bytes() - bytes.size(), SEEK_CUR);
    }
    return true;
}
