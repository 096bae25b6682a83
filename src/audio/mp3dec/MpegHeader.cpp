/*
 * Turns four raw bytes into a header and works out frame lengths from it. parse_mpeg_header()
 * refuses reserved values before they can index a table or become a divisor, so the size methods
 * rely on a parsed header. can_open_stream() and is_mpeg_sync() each add a test to the one before.
 */
#include "audio/mp3dec/MpegHeader.h"

namespace mp3dec {
namespace {

// By version (half-rate, MPEG-1), layer and bit-rate index.
constexpr int kKbps[2][3][15] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
};

// By the version bits and the sampling index; 0 is reserved.
constexpr int kSampleRates[4][4] = {{11025, 12000, 8000}, {}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// By bit-rate index, one bit for each channel mode that MPEG-1 Layer II does not allow at that rate.
constexpr int kForbiddenLayer2Modes[16] = {0, 7, 7, 7, 0, 7, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8};

constexpr int kReservedEmphasis = 2;

int slot_bytes(int layer)
{
    return layer == 1 ? 4 : 1;
}

} // namespace

int mpeg_header::samples() const
{
    if (layer == 1)
        return 384;
    return layer == 3 && !mpeg1 ? 576 : 1152;
}

int mpeg_header::padding_bytes() const
{
    return padded ? slot_bytes(layer) : 0;
}

int mpeg_header::bytes_at(int kilobits) const
{
    const int bytes = samples() / 8 * kilobits * 1000 / sample_rate;
    return bytes - bytes % slot_bytes(layer);
}

// Bit rate, padding and the kind of stereo may change from frame to frame. The version needs no
// test, as no two versions share a sample rate.
bool mpeg_header::continues(const mpeg_header& other) const
{
    return layer == other.layer && sample_rate == other.sample_rate && channels() == other.channels() &&
           free_format() == other.free_format();
}

std::optional<mpeg_header> parse_mpeg_header(byte_span bytes)
{
    if (bytes.size() < kHeaderBytes || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;

    const int version = bytes[1] >> 3 & 3;
    const int bitrate_index = bytes[2] >> 4;
    mpeg_header header{.layer = 4 - (bytes[1] >> 1 & 3),
                       .mpeg1 = version == 3,
                       .has_crc = (bytes[1] & 1) == 0,
                       .sample_rate = kSampleRates[version][bytes[2] >> 2 & 3],
                       .padded = (bytes[2] & 2) != 0,
                       .mode = bytes[3] >> 6,
                       .mode_extension = bytes[3] >> 4 & 3};
    // Must come before the table lookup: layer 4 (layer bits 0) and bit-rate index 15 both lie
    // outside kKbps. Index 0 passes and means free format.
    if (header.layer == 4 || header.sample_rate == 0 || bitrate_index == 15)
        return std::nullopt;
    header.kbps = kKbps[header.mpeg1][header.layer - 1][bitrate_index];
    return header;
}

bool can_open_stream(byte_span bytes, int layer)
{
    const auto header = parse_mpeg_header(bytes);
    return header && (layer == 0 || header->layer == layer) && (bytes[3] & 3) != kReservedEmphasis;
}

bool is_mpeg_sync(byte_span bytes, int layer)
{
    if (!can_open_stream(bytes, layer))
        return false;
    const auto header = parse_mpeg_header(bytes);
    const bool restricted = header->mpeg1 && header->layer == 2;
    // At 384 kbit/s (index 14) the mask is 8, which is bit 3, so only mono is refused.
    return !restricted || (kForbiddenLayer2Modes[bytes[2] >> 4] & 1 << header->mode) == 0;
}

} // namespace mp3dec
