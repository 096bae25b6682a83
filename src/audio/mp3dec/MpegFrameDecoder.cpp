#include "audio/mp3dec/MpegFrameDecoder.h"

#include "audio/mp3dec/Console.h"

#include <algorithm>
#include <new>

namespace mp3dec {
namespace {

constexpr int kMostLeadInFrames = 64;

} // namespace

void mpeg_frame_decoder::decode(const mpeg_frame& frame, pcm16_block& block)
{
    if (try_decode(frame, block))
        return;
    // The library may hold a piece of this frame, and would look for the next header in it.
    m_stream.reset();
    block = {};
}

encoder_tag mpeg_frame_decoder::read_tag(const mpeg_frame& frame)
{
    pcm16_block unused;
    restart();
    m_frame.assign(frame.bytes.begin(), frame.bytes.end());
    feed(m_frame, unused);
    // The tag is only reported with the frames after it.
    lead_in(frame, unused);
    return m_tag;
}

bool mpeg_frame_decoder::try_decode(const mpeg_frame& frame, pcm16_block& block)
{
    if (!m_stream || !frame.header.continues(*m_stream)) {
        restart();
        if (!lead_in(frame, block))
            return false;
        m_stream = frame.header;
    }

    m_frame.assign(frame.bytes.begin(), frame.bytes.end());
    if (frame.follows_gap)
        m_guard.forget_reservoir();
    if (frame.header.layer == 3 && !m_guard.admit(frame.header, m_frame))
        return false;
    return feed(m_frame, block) == frame.header.samples();
}

void mpeg_frame_decoder::restart()
{
    m_stream.reset();
    m_guard.forget_reservoir();
    m_decoder.reset(hip_decode_init());
    if (!m_decoder)
        throw std::bad_alloc();
    hip_set_errorf(m_decoder.get(), discard_library_text);
    hip_set_debugf(m_decoder.get(), discard_library_text);
    hip_set_msgf(m_decoder.get(), discard_library_text);
}

/// A new decoder holds its input back while it looks for a tag and for the length of a free-format frame.
/// Silent frames like `frame` take it past that, so that it never searches through the file's own bytes.
bool mpeg_frame_decoder::lead_in(const mpeg_frame& frame, pcm16_block& block)
{
    m_frame.assign(frame.bytes.size(), 0);
    std::ranges::copy(frame.bytes.first(kHeaderBytes), m_frame.begin());

    for (int fed = 0; fed < kMostLeadInFrames; ++fed) {
        int result = feed(m_frame, block);
        if (result == 0)
            continue;
        while (result > 0)
            result = feed({}, block);
        return result == 0;
    }
    return false;
}

/// The samples per channel of at most one frame, 0 when the library wants more, -1 when it fails.
int mpeg_frame_decoder::feed(std::span<std::uint8_t> bytes, pcm16_block& block)
{
    std::uint8_t nothing = 0;
    mp3data_struct info{};
    const int result =
        hip_decode1_headersB(m_decoder.get(), bytes.empty() ? &nothing : bytes.data(), bytes.size(),
                             block[0].data(), block[1].data(), &info, &m_tag.delay, &m_tag.padding);
    m_tag.frames = std::max(info.totalframes, 0);
    return result;
}

} // namespace mp3dec
