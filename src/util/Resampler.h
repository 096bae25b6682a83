// Sample-rate conversion of a stream in bounded memory. Whoever includes this links libsamplerate.
#pragma once

#include "util/Handle.h"
#include "util/ResultCodes.h"

#include <samplerate.h>

#include <algorithm>
#include <span>

class CResampler {
public:
    /// `converter` is a libsamplerate type. A failure is reported by Process.
    CResampler(long fromRate, long toRate, int converter, int channels)
        : m_state(src_new(converter, channels, &m_error)), m_channels(channels),
          m_ratio(fromRate > 0 ? static_cast<double>(toRate) / fromRate : 0)
    {}

    /// Converts the next whole frames and hands the result to `sink` in pieces, each a std::span<float>.
    /// `last` also brings out what the converter still holds. 0, libsamplerate's error, or kFailed for
    /// an impossible number of channels.
    template <class Sink>
    int Process(std::span<const short> samples, bool last, Sink sink)
    {
        if (m_channels < 1 || m_channels > kChunkSamples)
            return kFailed;
        float* const in = m_input + m_channels;
        float out[kChunkSamples];
        while (m_error == 0) {
            const long room = kChunkSamples / m_channels;
            const long left = samples.size() / m_channels;
            const long frames = std::min(left, room);
            src_short_to_float_array(samples.data(), in, frames * m_channels);

            SRC_DATA data{in, out, frames, room, 0, 0, last && frames == left, m_ratio};
            do {
                m_error = src_process(m_state.get(), &data);
                if (m_error)
                    return m_error;
                sink(std::span(out, data.output_frames_gen * m_channels));
                data.data_in += data.input_frames_used * m_channels;
                data.input_frames -= data.input_frames_used;
            } while (data.input_frames_used > 0 || data.output_frames_gen > 0);

            if (frames > 0)
                std::copy_n(in + (frames - 1) * m_channels, m_channels, m_input);
            if (frames == left)
                break;
            samples = samples.subspan(frames * m_channels);
        }
        return m_error;
    }

private:
    static constexpr long kChunkSamples = 4096;

    int m_error = 0;
    unique_handle<SRC_STATE*, src_delete> m_state;
    int m_channels;
    double m_ratio;
    // A chunk behind the frame before it: given a single frame, the linear converter looks back that far.
    float m_input[2 * kChunkSamples]{};
};
