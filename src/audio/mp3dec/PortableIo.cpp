/*
 * Opens, closes, measures and skips through C streams on Windows, and moves numbers and raw bytes
 * in either byte order. The fixed-width calls go through read_signed and write_number, which take
 * their bit positions from shift_of, so byte order is settled in one place. The number reads
 * report no error; a caller that must notice the end of the file has to test the stream or use
 * io_read_bytes, which gives a count.
 */
#include "audio/mp3dec/PortableIo.h"

#include "audio/mp3dec/Console.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace mp3dec {
namespace {

enum class byte_order { little, big };

// `index` counts in stream order. For three bytes the shifts are 0, 8, 16 in little-endian and 16,
// 8, 0 in big-endian order.
int shift_of(int index, int bytes, byte_order order)
{
    return 8 * (order == byte_order::little ? index : bytes - 1 - index);
}

int read_signed(std::FILE* stream, int bytes, byte_order order)
{
    unsigned value = 0;
    // The mask turns getc's EOF, -1, into 0xFF, so a number that lies wholly past the end comes
    // out as -1.
    for (int index = 0; index < bytes; ++index)
        value |= (std::getc(stream) & 0xFFu) << shift_of(index, bytes, order);
    // Shifting up to bit 31 and back as a signed int spreads the sign: the 16-bit 0xFFFE becomes
    // 0xFFFE0000 and then -2. `bytes` must be 1 to 4 to keep the shift in range.
    const int unused_bits = 32 - 8 * bytes;
    return static_cast<int>(value << unused_bits) >> unused_bits;
}

// Higher bits that do not fit are dropped: 0x12345 as two big-endian bytes gives 0x23 0x45.
void write_number(std::FILE* stream, unsigned value, int bytes, byte_order order)
{
    for (int index = 0; index < bytes; ++index)
        std::putc(value >> shift_of(index, bytes, order) & 0xFF, stream);
}

bool read_and_drop(std::FILE* stream, std::int64_t count)
{
    std::array<char, 4096> dropped;
    // The last step may take `count` below zero, which ends the loop: 5000 is read as 4096 and 904
    // bytes and leaves -3192.
    for (; count > 0; count -= dropped.size()) {
        const std::size_t step = std::min<std::int64_t>(count, dropped.size());
        if (io_read_bytes(stream, dropped.data(), step) != step)
            return false;
    }
    return true;
}

} // namespace

int close_stream(std::FILE* stream)
{
    if (stream == stdin)
        return 0;
    return stream == stdout ? std::fflush(stream) : std::fclose(stream);
}

int set_binary_mode(std::FILE* stream)
{
    // In text mode the Windows runtime would put a 0x0D before each 0x0A byte and so damage binary
    // output.
    _setmode(_fileno(stream), _O_BINARY);
    return 0;
}

run_stream open_output_file(const std::string& path)
{
    if (path != kStandardStream)
        return run_stream(std::fopen(path.c_str(), "w+b"));
    set_binary_mode(stdout);
    return run_stream(stdout);
}

std::int64_t file_size_of(const std::string& path)
{
    const run_stream file(std::fopen(path.c_str(), "rb"));
    return file ? _filelengthi64(_fileno(file.get())) : -1;
}

int skip_bytes(std::FILE* stream, std::int64_t count, int origin)
{
    // Seeking in a pipe can report success and move nothing.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (GetFileType(handle) == FILE_TYPE_DISK && fseeko64(stream, count, origin) == 0)
        return 0;
    // A failed seek on a disk file also gets here. Reading can replace only a forward move from
    // the current position.
    if (origin == SEEK_CUR && count >= 0)
        return read_and_drop(stream, count) ? 0 : -1;

    error_text("fskip problem: Mostly the return status of functions is not evaluate so it is more secure to "
               "polute <stderr>.\n");
    return -1;
}

int io_read_s8(std::FILE* stream)
{
    return read_signed(stream, 1, byte_order::big);
}

int io_read_le16(std::FILE* stream)
{
    return read_signed(stream, 2, byte_order::little);
}

int io_read_be16(std::FILE* stream)
{
    return read_signed(stream, 2, byte_order::big);
}

int io_read_be24(std::FILE* stream)
{
    return read_signed(stream, 3, byte_order::big);
}

int io_read_le32(std::FILE* stream)
{
    return read_signed(stream, 4, byte_order::little);
}

int io_read_be32(std::FILE* stream)
{
    return read_signed(stream, 4, byte_order::big);
}

void io_write_u8(std::FILE* stream, unsigned value)
{
    write_number(stream, value, 1, byte_order::big);
}

void io_write_le16(std::FILE* stream, unsigned value)
{
    write_number(stream, value, 2, byte_order::little);
}

void io_write_be16(std::FILE* stream, unsigned value)
{
    write_number(stream, value, 2, byte_order::big);
}

void io_write_le32(std::FILE* stream, unsigned value)
{
    write_number(stream, value, 4, byte_order::little);
}

void io_write_be32(std::FILE* stream, unsigned value)
{
    write_number(stream, value, 4, byte_order::big);
}

std::size_t io_read_bytes(std::FILE* stream, void* buffer, std::size_t count)
{
    return std::fread(buffer, 1, count, stream);
}

std::size_t io_read_bytes_reversed(std::FILE* stream, void* buffer, std::size_t count)
{
    // After a short read only the bytes that arrived are reversed.
    const std::span bytes(static_cast<char*>(buffer), io_read_bytes(stream, buffer, count));
    std::ranges::reverse(bytes);
    return bytes.size();
}

void io_write_bytes(std::FILE* stream, const void* bytes, std::size_t count)
{
    std::fwrite(bytes, 1, count, stream);
}

// Reverses the whole range, not each number in it, so samples must be passed one at a time.
void io_write_bytes_reversed(std::FILE* stream, const void* bytes, std::size_t count)
{
    while (count > 0)
        io_write_u8(stream, static_cast<const std::uint8_t*>(bytes)[--count]);
}

// The mantissa has an explicit leading bit, so none is added. Exponent 0x400E with mantissa
// 0xAC44000000000000 is 0xAC44 * 2^48 * 2^(15 - 63), which is 44100.
double extended_to_double(std::span<const std::uint8_t, 10> bytes)
{
    constexpr int kBias = 16383;
    constexpr int kInfinite = 0x7FFF;
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    std::uint64_t mantissa = 0;
    for (const std::uint8_t byte : bytes.subspan<2>())
        mantissa = mantissa << 8 | byte;

    const double size =
        exponent == kInfinite ? HUGE_VAL : std::ldexp(static_cast<double>(mantissa), exponent - kBias - 63);
    return bytes[0] & 0x80 ? -size : size;
}

double io_read_extended(std::FILE* stream)
{
    std::array<std::uint8_t, 10> bytes;
    // Bytes missing after a short read count as 0xFF; if all are missing, the result is negative
    // infinity.
    bytes.fill(0xFF);
    io_read_bytes(stream, bytes.data(), bytes.size());
    return extended_to_double(bytes);
}

} // namespace mp3dec
