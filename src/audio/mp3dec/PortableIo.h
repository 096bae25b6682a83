// The front end's streams: opening, skipping, and reading and writing numbers in either byte order.
#pragma once

#include "util/Handle.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace mp3dec {

/// The path that stands for the standard input or output.
inline constexpr char kStandardStream[] = "-";

/// As fclose, but the standard streams stay open: they are the host's.
int close_stream(std::FILE* stream);
using run_stream = unique_handle<std::FILE*, close_stream>;

int set_binary_mode(std::FILE* stream);
/// Creates or truncates the file.
run_stream open_output_file(const std::string& path);
/// -1 when the file cannot be opened.
std::int64_t file_size_of(const std::string& path);
/// Seeks, or reads its way forward through a stream that cannot: 0 or -1.
int skip_bytes(std::FILE* stream, std::int64_t count, int origin);

// A byte past the end of the file reads as 255. The results are signed.
int io_read_s8(std::FILE* stream);
int io_read_le16(std::FILE* stream);
int io_read_be16(std::FILE* stream);
int io_read_be24(std::FILE* stream);
int io_read_le32(std::FILE* stream);
int io_read_be32(std::FILE* stream);

void io_write_u8(std::FILE* stream, unsigned value);
void io_write_le16(std::FILE* stream, unsigned value);
void io_write_be16(std::FILE* stream, unsigned value);
void io_write_le32(std::FILE* stream, unsigned value);
void io_write_be32(std::FILE* stream, unsigned value);

/// These two stop early at the end of the file and give the bytes read.
std::size_t io_read_bytes(std::FILE* stream, void* buffer, std::size_t count);
std::size_t io_read_bytes_reversed(std::FILE* stream, void* buffer, std::size_t count);
void io_write_bytes(std::FILE* stream, const void* bytes, std::size_t count);
void io_write_bytes_reversed(std::FILE* stream, const void* bytes, std::size_t count);

/// The big-endian 80-bit floating-point number in which AIFF states a sample rate.
double extended_to_double(std::span<const std::uint8_t, 10> bytes);
double io_read_extended(std::FILE* stream);

} // namespace mp3dec
