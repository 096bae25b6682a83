#include "audio/mp3dec/Layer3Guard.h"

#include <algorithm>
#include <cstring>

namespace mp3dec {
namespace {

constexpr int kMostBigValuePairs = 288;

class bit_reader {
public:
    explicit bit_reader(byte_span bytes) : m_bytes(bytes) {}

    void skip(int bits) { m_position += bits; }

    int read(int bits)
    {
        int value = 0;
        for (; bits > 0; --bits, ++m_position)
            value = value << 1 | (m_bytes[m_position / 8] >> (7 - m_position % 8) & 1);
        return value;
    }

private:
    byte_span m_bytes;
    std::size_t m_position = 0;
};

int side_info_bytes(const mpeg_header& header)
{
    if (header.mpeg1)
        return header.channels() == 1 ? 17 : 32;
    return header.channels() == 1 ? 9 : 17;
}

/// The width of the first field: how many bytes before the frame's own its main data begins.
int borrow_bits(const mpeg_header& header)
{
    return header.mpeg1 ? 9 : 8;
}

/// Reads the fields of one channel in one granule: the bits of main data it claims, or none when a field
/// holds a forbidden value.
std::optional<int> read_granule(bit_reader& bits, bool mpeg1)
{
    const int claimed_bits = bits.read(12);
    const int big_value_pairs = bits.read(9);
    bits.skip(mpeg1 ? 12 : 17); // gain and scale-factor lengths
    const bool switches_window = bits.read(1) != 0;
    const int block_type = bits.read(2); // only when the window is switched
    bits.skip(mpeg1 ? 23 : 22);          // tables, regions and flags

    if (big_value_pairs > kMostBigValuePairs || (switches_window && block_type == 0))
        return std::nullopt;
    return claimed_bits;
}

bool is_decodable(const mpeg_header& header, byte_span side_info, int reservoir_bytes, int own_bytes)
{
    const int channels = header.channels();
    bit_reader bits(side_info);
    const int borrowed_bytes = bits.read(borrow_bits(header));
    bits.skip(!header.mpeg1 ? channels : channels == 1 ? 9 : 11); // private bits and scale-factor reuse

    int unclaimed_bits = (borrowed_bytes + own_bytes) * 8;
    for (int granule = 0; granule < (header.mpeg1 ? 2 : 1) * channels; ++granule) {
        const auto claimed_bits = read_granule(bits, header.mpeg1);
        if (!claimed_bits)
            return false;
        unclaimed_bits -= *claimed_bits;
    }
    return borrowed_bytes <= reservoir_bytes && unclaimed_bits >= 0;
}

/// A frame of no sound. It still borrows the reservoir, as the library keeps only what each frame borrows.
void make_silent(const mpeg_header& header, std::span<std::uint8_t> side_info, int reservoir_bytes)
{
    const int bits = borrow_bits(header);
    const int field = std::min(reservoir_bytes, (1 << bits) - 1) << (16 - bits);
    std::ranges::fill(side_info, 0);
    side_info[0] = field >> 8;
    side_info[1] = field & 0xFF;
}

} // namespace

bool is_tag_frame(const mpeg_frame& frame)
{
    // The tag keeps its place whether or not the frame has check bytes.
    const std::size_t offset = kHeaderBytes + side_info_bytes(frame.header);
    if (frame.header.layer != 3 || frame.bytes.size() < offset + 4)
        return false;
    const std::uint8_t* name = &frame.bytes[offset];
    return std::memcmp(name, "Xing", 4) == 0 || std::memcmp(name, "Info", 4) == 0;
}

bool layer3_guard::admit(const mpeg_header& header, std::span<std::uint8_t> frame)
{
    const int own_bytes = std::ssize(frame) - header.content_offset() - side_info_bytes(header);
    if (own_bytes < 0)
        return false;

    const auto side_info = frame.subspan(header.content_offset(), side_info_bytes(header));
    if (!is_decodable(header, side_info, m_reservoir_bytes, own_bytes))
        make_silent(header, side_info, m_reservoir_bytes);
    m_reservoir_bytes = bit_reader(side_info).read(borrow_bits(header)) + own_bytes;
    return true;
}

} // namespace mp3dec
