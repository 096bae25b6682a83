// The four-byte header of an MPEG audio frame and the sizes that follow from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace mp3dec {

using byte_span = std::span<const std::uint8_t>;

inline constexpr int kHeaderBytes = 4;
inline constexpr int kBlockSamples = 1152; // per channel, in the longest kind of frame

/// One block of samples: the first channel, then the second.
template <class Sample>
using sample_block = std::array<std::array<Sample, kBlockSamples>, 2>;
using pcm16_block = sample_block<short>;
using int32_block = sample_block<int>; // the sample is in the high bits

struct mpeg_header {
    int layer = 0;        // 1 to 3
    bool mpeg1 = false;   // otherwise one of the two half-rate versions
    bool has_crc = false; // two check bytes follow the header
    int kbps = 0;         // 0 in free format
    int sample_rate = 0;
    bool padded = false;
    int mode = 0; // stereo, joint stereo, dual channel, mono
    int mode_extension = 0;

    int channels() const { return mode == 3 ? 1 : 2; }
    bool free_format() const { return kbps == 0; }
    /// Per channel.
    int samples() const;
    int padding_bytes() const;
    /// The length without padding that a frame of this kind has at a bit rate.
    int bytes_at(int kilobits) const;
    /// Where the frame's content begins.
    int content_offset() const { return kHeaderBytes + (has_crc ? 2 : 0); }
    /// Whether both frames can belong to one stream.
    bool continues(const mpeg_header& other) const;
};

/// A whole frame, with its header.
struct mpeg_frame {
    mpeg_header header;
    byte_span bytes;
    bool follows_gap = false; // what came before it in the file was not a frame

    int unpadded_size() const { return static_cast<int>(bytes.size()) - header.padding_bytes(); }
};

/// The header that `bytes` begin with; none when a field that sizes the frame holds a reserved value.
std::optional<mpeg_header> parse_mpeg_header(byte_span bytes);

/// The stricter test for the header that opens a stream. `layer` is 1 to 3, or 0 for any.
bool can_open_stream(byte_span bytes, int layer);
/// The same, and the standard allows its channel mode at its bit rate.
bool is_mpeg_sync(byte_span bytes, int layer);

} // namespace mp3dec
