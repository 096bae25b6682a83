#include "audio/mp3dec/TagOptions.h"

#include "audio/mp3dec/Console.h"
#include "audio/mp3dec/PortableIo.h"
#include "util/Saturate.h"

#include <algorithm>
#include <new>

namespace mp3dec {
namespace {

constexpr int kUnknownGenreName = -2;
constexpr int kLargestTagPadding = 128000;

constexpr std::pair<char, void (*)(lame_t, const char*)> kTextFields[] = {
    {'t', id3tag_set_title}, {'a', id3tag_set_artist},  {'l', id3tag_set_album},
    {'y', id3tag_set_year},  {'c', id3tag_set_comment},
};

constexpr std::pair<char, int (*)(lame_t, const char*)> kCheckedFields[] = {
    {'n', id3tag_set_track}, {'g', id3tag_set_genre}, {'v', id3tag_set_fieldvalue}};

} // namespace

int set_id3_field(const std::string& value, lame_t gfp, char letter)
{
    for (const auto& [field, set] : kCheckedFields) {
        if (field == letter)
            return set(gfp, value.c_str());
    }
    for (const auto& [field, set] : kTextFields) {
        if (field == letter)
            set(gfp, value.c_str());
    }
    return 0;
}

art_result load_album_art(lame_t gfp, const std::string& path)
{
    const run_stream file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error_text("Could not find: '%s'.\n", path.c_str());
        return art_result::cannot_open;
    }
    std::vector<char> image;
    try {
        image.resize(saturate<int>(std::max<std::int64_t>(file_size_of(path), 0)));
    } catch (const std::bad_alloc&) {
        return art_result::no_memory;
    }
    if (io_read_bytes(file.get(), image.data(), image.size()) != image.size()) {
        error_text("Read error: '%s'.\n", path.c_str());
        return art_result::short_read;
    }
    if (image.empty() || id3tag_set_albumart(gfp, image.data(), image.size()) != 0) {
        error_text("Unsupported image: '%s'.\nSpecify JPEG/PNG/GIF image (128KB maximum)\n", path.c_str());
        return art_result::rejected;
    }
    return art_result::loaded;
}

int take_tag_field(parse_state& state, char letter)
{
    const std::string value = state.take_value();
    const int rejection = set_id3_field(value, state.gfp, letter);
    if (rejection == 0 || state.options.ignore_tag_errors)
        return kParsed;

    // Any track number and any genre name fit an ID3v2 tag; ID3v1 has one byte for each.
    const bool fits_v2 = letter == 'n' || (letter == 'g' && rejection == kUnknownGenreName);
    if (fits_v2 && state.tag_mode == id3_mode::v2_only)
        return kParsed;
    error_text("Invalid value for --t%c: '%s'\n", letter, value.c_str());
    const bool tolerated = letter == 'v' || (fits_v2 && state.tag_mode == id3_mode::both);
    return tolerated ? kParsed : kBadOptions;
}

int take_album_art(parse_state& state)
{
    const art_result result = load_album_art(state.gfp, state.take_value());
    return result == art_result::loaded || state.options.ignore_tag_errors ? kParsed : kBadOptions;
}

int take_tag_padding(parse_state& state)
{
    id3tag_set_pad(state.gfp, std::clamp(state.take_int(), 0, kLargestTagPadding));
    return kParsed;
}

int use_id3v1_only(parse_state& state)
{
    id3tag_v1_only(state.gfp);
    state.tag_mode = id3_mode::v1_only;
    return kParsed;
}

int use_id3v2_only(parse_state& state)
{
    id3tag_v2_only(state.gfp);
    state.tag_mode = id3_mode::v2_only;
    return kParsed;
}

int list_genres(parse_state&)
{
    id3tag_genre_list([](int number, const char* name, void*) { console_text("%3d %s\n", number, name); },
                      nullptr);
    return kNothingToDo;
}

} // namespace mp3dec
