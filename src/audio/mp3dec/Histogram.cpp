/*
 * Draws a text chart of the encoder's frame counts and lets the next one overwrite it.
 * histogram_init() has to run first, as it loads the bit-rate table and finds the allowed range in
 * it. print_histogram() then fetches fresh counts from the library, prints the rows and adds their
 * number to `lines`, which histogram_lines_up() uses to move back up and sets to 0.
 */
#include "audio/mp3dec/Histogram.h"

#include "audio/mp3dec/Console.h"
#include "util/Saturate.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace mp3dec {
namespace {

constexpr int kBarWidth = 60;

// The library's columns for stereo modes; its block types are long, start, short, stop, mixed and their sum.
enum { kLeftRight, kLeftRightIntensity, kMidSide, kMidSideIntensity, kStereoModeCount };
enum { kLong, kStart, kShort, kStop, kMixed, kAllBlocks, kBlockTypeCount };

// The library fills these arrays; an index into `by_bitrate` means the same rate as in
// histogram_state::kbps.
struct frame_counts {
    std::array<int, kBitrateCount> by_bitrate{};
    int by_bitrate_and_mode[kBitrateCount][kStereoModeCount]{};
    int by_mode[kStereoModeCount]{};
    int by_block_type[kBlockTypeCount]{};

    int most() const { return std::ranges::max(by_bitrate); }
    int total() const { return std::reduce(by_bitrate.begin(), by_bitrate.end()); }
};

double share(double part, int whole)
{
    return whole > 0 ? part / whole : 0;
}

// Rounding up keeps rare counts visible: 1 frame against a `most` of 1000 gives ceil(0.06), so one
// letter. No frames give an empty bar.
std::string bar(int frames, int most, char letter)
{
    return std::string(saturate<unsigned>(std::ceil(kBarWidth * share(frames, most))), letter);
}

// The '%' letters replace the start of the '*' bar: for 50 frames, 20 of them plain left/right,
// and a `most` of 100, the row is 12 '%' followed by 18 '*'.
void print_bitrate_row(int kbps, int frames, int left_right, int most)
{
    const std::string marked = bar(left_right, most, '%');
    const std::string whole = bar(frames, most, '*');
    // substr() throws when it starts past the end of the string, hence the min().
    const std::string row = marked + whole.substr(std::min(marked.size(), whole.size()));
    console_text("\n%3d [%*i] %-*s", kbps, digit_count(most), frames, kBarWidth, row.c_str());
}

/// A bar for the frames of one stereo mode, and how long they play.
void print_time_row(lame_t gfp, const char* name, int frames, int total)
{
    // Multiplied as double because frames times frame size can exceed an int in a long run. 1000
    // frames of 1152 samples at 44100 Hz play for 26 seconds.
    const double played =
        share(static_cast<double>(frames) * lame_get_framesize(gfp), lame_get_out_samplerate(gfp));
    const unsigned seconds = saturate<unsigned>(played);
    console_text("\n%s %-*s ", name, kBarWidth, bar(frames, total, '-').c_str());
    if (seconds >= 3600)
        console_text("%*u:", digit_count(seconds / 3600), seconds / 3600);
    console_text("%02u:%02u", seconds / 60 % 60, seconds % 60);
}

void print_shares(const histogram_state& histogram, const frame_counts& counts)
{
    const int* mode = counts.by_mode;
    const int* blocks = counts.by_block_type;
    const int total = counts.total();
    const double kilobits =
        std::inner_product(histogram.kbps.begin(), histogram.kbps.end(), counts.by_bitrate.begin(), 0.0,
                           std::plus(), std::multiplies<double>());
    // Mono frames are those that none of the four stereo modes accounts for.
    const int mono = total - std::reduce(mode, mode + kStereoModeCount);
    const int intensity = mode[kLeftRightIntensity] + mode[kMidSideIntensity];

    console_text("\n   kbps       mono   IS    LR    MS  %%     long switch short mixed %%");
    console_text("\n  %5.1f     ", share(kilobits, total));
    for (const int frames : {mono, intensity, mode[kLeftRight], mode[kMidSide]})
        console_text(" %5.1f", 100 * share(frames, total));
    console_text("      ");
    // Start and stop blocks are added up under "switch"; the order here must match the heading.
    for (const int count : {blocks[kLong], blocks[kStart] + blocks[kStop], blocks[kShort], blocks[kMixed]})
        console_text(" %5.1f", 100 * share(count, blocks[kAllBlocks]));
}

} // namespace

int find_in_table(std::span<const int> table, int value)
{
    const auto found = std::ranges::find(table, value);
    return found == table.end() ? -1 : found - table.begin();
}

int digit_count(unsigned number)
{
    return std::to_string(number).size();
}

int histogram_init(histogram_state& histogram, lame_t gfp, int minimum_kbps, int maximum_kbps)
{
    histogram = {};
    lame_bitrate_kbps(gfp, histogram.kbps.data());
    histogram.minimum_index = find_in_table(histogram.kbps, minimum_kbps);
    histogram.maximum_index = find_in_table(histogram.kbps, maximum_kbps);
    return 0;
}

void print_histogram(histogram_state& histogram, lame_t gfp)
{
    frame_counts counts;
    lame_bitrate_hist(gfp, counts.by_bitrate.data());
    lame_bitrate_stereo_mode_hist(gfp, counts.by_bitrate_and_mode);
    lame_stereo_mode_hist(gfp, counts.by_mode);
    lame_block_type_hist(gfp, counts.by_block_type);

    for (int index = 0; index < kBitrateCount; ++index) {
        const int frames = counts.by_bitrate[index];
        // A rate in use is shown even outside the allowed range. With a `maximum_index` of -1 all
        // unused rates are skipped, while a `minimum_index` of -1 sets no lower limit.
        if (frames == 0 && (index < histogram.minimum_index || index > histogram.maximum_index))
            continue;
        print_bitrate_row(histogram.kbps[index], frames, counts.by_bitrate_and_mode[index][kLeftRight],
                          counts.most());
        ++histogram.lines;
    }
    print_time_row(gfp, " MS", counts.by_mode[kMidSide], counts.total());
    print_time_row(gfp, " LR", counts.by_mode[kLeftRight], counts.total());
    print_shares(histogram, counts);
    histogram.lines += 4; // the two times, and the shares under their heading
}

void histogram_lines_up(histogram_state& histogram)
{
    console_lines_up(std::exchange(histogram.lines, 0));
}

} // namespace mp3dec
