// The display of how often the encoder has used each bit rate, stereo mode and block type.
#pragma once

#include <lame.h>

#include <array>
#include <span>

namespace mp3dec {

inline constexpr int kBitrateCount = 14;

struct histogram_state {
    std::array<int, kBitrateCount> kbps{};
    int minimum_index = -1; // of the lowest and the highest bit rate allowed; -1 when it is not in `kbps`
    int maximum_index = -1;
    int lines = 0; // printed since the last rewind
};

/// The index of `value`, or -1.
int find_in_table(std::span<const int> table, int value);
int digit_count(unsigned number);

int histogram_init(histogram_state& histogram, lame_t gfp, int minimum_kbps, int maximum_kbps);
void print_histogram(histogram_state& histogram, lame_t gfp);
/// Goes back up over the last display, so that the next one replaces it.
void histogram_lines_up(histogram_state& histogram);

} // namespace mp3dec
