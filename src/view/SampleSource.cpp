#include "view/SampleSource.h"

#include "util/Saturate.h"

#include <algorithm>

bool SampleSource::Read(long first, std::span<short> samples) const
{
    const long stride = layout == Layout::Bytes ? 1 : 2;
    const long offset = saturate(std::int64_t{first} * stride);
    const long bytes = (store->*readBytes)(samples.data(), offset, samples.size() * stride);
    const long count = std::max(bytes, 0L) / stride;

    if (layout != Layout::Words) {
        // From the back, where a widened sample overwrites no byte that is still to come.
        const auto* narrow = reinterpret_cast<const std::uint8_t*>(samples.data());
        for (long i = count - 1; i >= 0; --i)
            samples[i] = static_cast<short>((narrow[i * stride] - 128) * 256);
    }
    std::ranges::fill(samples.subspan(count), 0);
    return bytes >= 0;
}
