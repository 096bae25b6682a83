#include "audio/mp3dec/MpegFrameReader.h"

#include "audio/mp3dec/Console.h"

#include <algorithm>
#include <string_view>

namespace mp3dec {
namespace {

constexpr int kLowestFreeKbps = 8;
constexpr int kLongestFrame = 2880;      // 640 kbit/s at 32 kHz, without padding
constexpr std::size_t kLookAhead = 8192; // reaches the headers that confirm a frame
constexpr std::size_t kWindowBytes = 65536;
constexpr std::size_t kId3v2HeaderBytes = 10;
constexpr std::size_t kAlbumIdHeaderBytes = 6;

bool begins_with(byte_span bytes, std::string_view text)
{
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

bool is_end_of_audio(byte_span bytes)
{
    return bytes.size() < kHeaderBytes || begins_with(bytes, "TAG") || begins_with(bytes, "ID3") ||
           begins_with(bytes, "APETAGEX");
}

/// Whether a whole frame of `size` bytes and its padding is followed by `followers` more headers of its
/// stream, or by the end of the audio.
bool is_confirmed(byte_span bytes, const mpeg_header& header, int size, int followers)
{
    std::size_t offset = size + header.padding_bytes();
    if (offset > bytes.size())
        return false;
    for (; followers > 0 && offset <= bytes.size() && !is_end_of_audio(bytes.subspan(offset)); --followers) {
        const auto next = parse_mpeg_header(bytes.subspan(offset));
        if (!next || !next->continues(header))
            return false;
        offset += (next->free_format() ? size : next->bytes_at(next->kbps)) + next->padding_bytes();
    }
    return true;
}

/// A free-format header states no length: it is the distance to the stream's next header. 0 without one.
int measure_free_format(byte_span bytes, const mpeg_header& header)
{
    const int longest = std::min<int>(kLongestFrame, std::ssize(bytes) - header.padding_bytes() - 1);
    for (int size = header.bytes_at(kLowestFreeKbps); size <= longest; ++size) {
        if (parse_mpeg_header(bytes.subspan(size + header.padding_bytes())) &&
            is_confirmed(bytes, header, size, 2))
            return size;
    }
    return 0;
}

} // namespace

bool check_album_id(byte_span bytes)
{
    return begins_with(bytes, "AiD\1");
}

std::optional<mpeg_frame> mpeg_frame_reader::next()
{
    bool after_gap = false;
    while (skip_tag())
        after_gap = true;

    for (byte_span bytes; (bytes = look_ahead()).size() >= kHeaderBytes; after_gap = true) {
        const auto header = parse_mpeg_header(bytes);
        if (const int size = header ? accepted_size(bytes, *header, after_gap) : 0) {
            m_previous = header;
            m_previous_size = size;
            const mpeg_frame frame{*header, bytes.first(size + header->padding_bytes()), after_gap};
            m_position += frame.bytes.size();
            return frame;
        }
        m_position += std::find(bytes.begin() + 1, bytes.end(), 0xFF) - bytes.begin();
    }
    return std::nullopt;
}

/// The size without padding of the frame that `bytes` begin with, or 0 when it only looks like one. Four
/// bytes of junk easily pass for a header, so the less is known of the stream the more must follow them.
int mpeg_frame_reader::accepted_size(byte_span bytes, const mpeg_header& header, bool after_gap) const
{
    if (!m_previous && !can_open_stream(bytes, m_first_layer))
        return 0;

    const bool familiar = m_previous && header.continues(*m_previous);
    if (header.free_format() && !familiar)
        return measure_free_format(bytes, header);

    const int size = header.free_format() ? m_previous_size : header.bytes_at(header.kbps);
    if (familiar)
        return is_confirmed(bytes, header, size, after_gap ? 1 : 0) ? size : 0;
    // Encoders do write Layer II modes that the standard forbids, such as mono at 384 kbit/s.
    return is_confirmed(bytes, header, size, is_mpeg_sync(bytes, 0) ? 2 : 3) ? size : 0;
}

bool mpeg_frame_reader::skip_tag()
{
    const byte_span bytes = look_ahead();
    if (bytes.size() < kId3v2HeaderBytes)
        return false;

    if (begins_with(bytes, "ID3")) {
        console_text("ID3v2 found. Be aware that the ID3 tag is currently lost when transcoding.\n");
        std::size_t size = 0;
        for (const std::uint8_t group : bytes.subspan(6, 4))
            size = size << 7 | (group & 0x7F);
        skip(kId3v2HeaderBytes + size);
        return true;
    }
    if (check_album_id(bytes)) {
        const int length = bytes[4] | bytes[5] << 8;
        console_text("Album ID found.  length=%i \n", length);
        skip(std::max<std::size_t>(length, kAlbumIdHeaderBytes));
        return true;
    }
    return false;
}

/// The bytes from the current position on: at least kLookAhead of them, or all that are left.
byte_span mpeg_frame_reader::look_ahead()
{
    const std::size_t kept = m_window.size() - m_position;
    if (kept < kLookAhead && !m_drained) {
        m_window.erase(m_window.begin(), m_window.begin() + m_position);
        m_position = 0;
        m_window.resize(kWindowBytes);
        m_window.resize(kept + std::fread(m_window.data() + kept, 1, kWindowBytes - kept, m_stream));
        m_drained = m_window.size() < kWindowBytes;
    }
    return byte_span(m_window).subspan(m_position);
}

void mpeg_frame_reader::skip(std::size_t count)
{
    while (const std::size_t step = std::min(count, look_ahead().size())) {
        m_position += step;
        count -= step;
    }
}

} // namespace mp3dec
