#include "util/Version.h"

#include "log/LogFiles.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdlib>

namespace sp {

int parse_version(std::string_view text, std::uint32_t& high, std::uint32_t& low)
{
    std::vector<std::string> fields;
    split_str(text, fields, ".", true, false);
    fields.resize(4);
    const auto field = [&](int index) { return std::strtoul(fields[index].c_str(), nullptr, 0); };
    high = (field(0) & 0xFF) << 24 | (field(1) & 0xFF) << 16 | (field(2) & 0xFFFF);
    low = field(3);
    return 0;
}

std::string get_product_version(const char* file)
{
    std::string version = log_get_version_string(file, "ProductVersion");
    std::erase(version, ' ');
    std::ranges::replace(version, ',', '.');
    return version;
}

} // namespace sp
