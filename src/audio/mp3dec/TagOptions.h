// The options that fill the ID3 tags of an encoded file.
#pragma once

#include "audio/mp3dec/OptionTable.h"

namespace mp3dec {

/// Sets the 't'itle, 'a'rtist, a'l'bum, 'y'ear, 'c'omment, track 'n'umber, 'g'enre or a field given as
/// ID='v'alue. 0, or the library's reason for rejecting it.
int set_id3_field(const std::string& value, lame_t gfp, char letter);

enum class art_result { loaded, cannot_open, no_memory, short_read, rejected };

art_result load_album_art(lame_t gfp, const std::string& path);

// Option handlers.
int take_tag_field(parse_state& state, char letter);
int take_album_art(parse_state& state);
int take_tag_padding(parse_state& state);
int use_id3v1_only(parse_state& state);
int use_id3v2_only(parse_state& state);
int list_genres(parse_state& state);

} // namespace mp3dec
