/*
 * Writes numbers of known byte order to a file and reads them back in other widths, which shows
 * the order, the sign and the behaviour at the end of the file.
 */
#include "audio/mp3dec/PortableIo.h"

#include "support/Files.h"

#include <gtest/gtest.h>

namespace {

using namespace mp3dec;

TEST(PortableIo, NumbersKeepTheirOrderAndSign)
{
    const TempFolder folder;
    const run_stream file = open_output_file(folder / "numbers");
    io_write_be32(file.get(), 0x80FE0102);
    io_write_be16(file.get(), 0x0304);
    io_write_le16(file.get(), 0x0506);
    std::rewind(file.get());

    EXPECT_EQ(io_read_s8(file.get()), -128);
    EXPECT_EQ(io_read_be24(file.get()), -0x1FEFE);
    Bytes rest(6);
    // Just four of the six bytes are left (3, 4, 6, 5); they are reversed among themselves and the
    // rest stays 0.
    EXPECT_EQ(io_read_bytes_reversed(file.get(), rest.data(), rest.size()), 4u);
    EXPECT_EQ(rest, (Bytes{5, 6, 4, 3, 0, 0}));
    EXPECT_EQ(io_read_le16(file.get()), -1); // past the end

    EXPECT_EQ(file_size_of(folder / "numbers"), 8);
    EXPECT_EQ(file_size_of(folder / "missing"), -1);
}

} // namespace
