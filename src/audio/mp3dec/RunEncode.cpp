/*
 * Encodes one opened input into one opened MP3 output. encode_to_file writes the ID3v2 tag, the
 * encoded blocks, the flushed remainder and the ID3v1 tag in file order, then goes back to fill in
 * the tag frame. One buffer serves these steps in turn, so its content must be written before the
 * next LAME call. A failed write ends the run at once, whereas a failed read is remembered and
 * reported at the end.
 */
#include "audio/mp3dec/Run.h"

#include "audio/mp3dec/Console.h"
#include "audio/mp3dec/EncodeReport.h"

namespace mp3dec {
namespace {

constexpr int kBufferBytes = LAME_MAXMP3BUFFER;
constexpr int kPlainKbps = 128;

using output_buffer = std::vector<std::uint8_t>;

// A count of 0 succeeds, so an absent tag or an encoding call without output needs no special
// case.
bool write_output(const front_end_run& run, const output_buffer& buffer, std::size_t count, const char* what)
{
    if (std::fwrite(buffer.data(), 1, count, run.output.get()) != count) {
        error_text("Error writing %s \n", what);
        return false;
    }
    if (run.options.flush_each_write)
        std::fflush(run.output.get());
    return true;
}

/// Writes what an encoding call has put into the buffer, given its result.
bool write_encoded(const front_end_run& run, const output_buffer& buffer, int result)
{
    // Zero is a normal result: the encoder holds samples back until it has enough for a frame.
    if (result >= 0)
        return write_output(run, buffer, result, "mp3 output");
    if (result == -1)
        error_text("mp3 buffer is not big enough... \n");
    else
        error_text("mp3 internal error:  error code=%i\n", result);
    return false;
}

// When the buffer is too small, LAME's tag functions return the size they need instead of filling
// it. The size must therefore be checked before it is used as a count of bytes to write.
bool tag_fits(std::size_t size, const char* version)
{
    if (size > kBufferBytes) {
        error_text("Error writing %s tag: buffer too small: buffer size=%d  %s size=%u\n", version,
                   kBufferBytes, version, size);
    }
    return size <= kBufferBytes;
}

bool encode_blocks(front_end_run& run, output_buffer& buffer, bool& read_failed)
{
    int32_block block;
    int count;
    while ((count = read_int32_block(run.gfp(), run.input, block)) > 0) {
        update_encode_progress(run.progress, run.gfp(), run.options);
        const int result = lame_encode_buffer_int(run.gfp(), block[0].data(), block[1].data(), count,
                                                  buffer.data(), kBufferBytes);
        if (!write_encoded(run, buffer, result))
            return false;
    }
    // Zero marks the end of the input and a negative count a read error. After a failed write this
    // is not reached and `read_failed` keeps its value.
    read_failed = count < 0;
    return true;
}

bool finish_stream(front_end_run& run, output_buffer& buffer, bool nogap)
{
    const auto flush = nogap ? lame_encode_flush_nogap : lame_encode_flush;
    // The flush brings out the last frames and must come before the ID3v1 tag, which belongs at
    // the very end of the file.
    if (!write_encoded(run, buffer, flush(run.gfp(), buffer.data(), kBufferBytes)))
        return false;
    finish_encode_progress(run.progress, run.gfp(), run.options);

    const std::size_t size = lame_get_id3v1_tag(run.gfp(), buffer.data(), kBufferBytes);
    // An ID3v1 tag that does not fit is reported and left out, and the file still counts as
    // finished.
    return !tag_fits(size, "ID3v1") || write_output(run, buffer, size, "ID3v1 tag");
}

/// The tag frame describes the whole stream, so it replaces its placeholder last.
bool update_tag_frame(front_end_run& run, std::size_t offset)
{
    // `offset` is the size of the ID3v2 tag, because the placeholder is the first frame after it.
    // This holds only if the output began at position 0.
    if (!lame_get_bWriteVbrTag(run.gfp()))
        return true;
    if (skip_bytes(run.output.get(), offset, SEEK_SET) == 0)
        return write_lame_tag_frame(run) >= 0;
    // An output that cannot go back, such as a pipe, keeps the placeholder, and the run does not
    // fail for it.
    error_text("fatal error: can't update LAME-tag frame!\n");
    return true;
}

} // namespace

int encode_to_file(front_end_run& run, bool nogap)
{
    print_encoding_info(run.gfp(), run.options, run.in_path, run.out_path);
    output_buffer buffer(kBufferBytes);
    const std::size_t id3v2_size = lame_get_id3v2_tag(run.gfp(), buffer.data(), kBufferBytes);
    if (!tag_fits(id3v2_size, "ID3v2") || !write_output(run, buffer, id3v2_size, "ID3v2 tag"))
        return kRunFailed;

    // What could be read still becomes a complete file.
    bool read_failed = false;
    // The order is fixed, and the first step that fails keeps the later ones from running.
    if (!encode_blocks(run, buffer, read_failed) || !finish_stream(run, buffer, nogap) ||
        !update_tag_frame(run, id3v2_size))
        return kRunFailed;

    if (run.options.quiet_level <= 0) {
        print_lame_tag_note(run.gfp());
        print_gain_report(run.gfp(), run.options);
    }
    // Buffered bytes may meet a full disk only now, so the flush comes first and ferror then also
    // finds errors from earlier writes.
    const bool write_failed = std::fflush(run.output.get()) != 0 || std::ferror(run.output.get());
    return read_failed || write_failed ? kRunFailed : kRunCompleted;
}

// Call it after the encoder has been flushed, when the totals in the frame are final. The output
// is left just behind the frame.
int write_lame_tag_frame(front_end_run& run)
{
    output_buffer buffer(kBufferBytes);
    const std::size_t size = lame_get_lametag_frame(run.gfp(), buffer.data(), kBufferBytes);
    if (size > kBufferBytes) {
        error_text("Error writing LAME-tag frame: buffer too small: buffer size=%d  frame size=%u\n",
                   kBufferBytes, size);
        return -1;
    }
    return write_output(run, buffer, size, "LAME-tag") ? static_cast<int>(size) : -1;
}

// The histogram is set up even when it is not shown, with 128 as both its lowest and highest rate.
// If the setup for display fails, the option is switched off in the run itself, so it stays off
// for files that follow.
void init_histogram_for_file(front_end_run& run)
{
    histogram_state& histogram = run.progress.histogram;
    const lame_t gfp = run.gfp();
    if (!run.options.show_histogram)
        histogram_init(histogram, gfp, kPlainKbps, kPlainKbps);
    else if (histogram_init(histogram, gfp, lame_get_VBR_min_bitrate_kbps(gfp),
                            lame_get_VBR_max_bitrate_kbps(gfp)) != 0)
        run.options.show_histogram = false;
}

} // namespace mp3dec
