#include "audio/mp3dec/Run.h"

#include "audio/mp3dec/Console.h"

namespace mp3dec {
namespace {

/// Where the file's name begins: 0, or just after a delimiter that is not half of a two-byte character.
std::size_t name_offset(const std::string& path)
{
    std::size_t offset = 0;
    for (const char* at = path.c_str(); *at; at = CharNextA(at)) {
        if (*at == '/' || *at == '\\' || *at == ':')
            offset = at - path.c_str() + 1;
    }
    return offset;
}

std::string move_to_folder(const std::string& path, const std::string& folder)
{
    const std::size_t offset = name_offset(path);
    if (name_offset(folder) == folder.size())
        return folder + path.substr(offset);
    // A drive's colon after a folder would name a stream of that folder.
    const char delimiter = offset > 0 && path[offset - 1] == '/' ? '/' : '\\';
    return folder + delimiter + path.substr(offset);
}

bool open_output(front_end_run& run)
{
    // A decode to the callback writes nothing here: what the file holds stays, and it may as well be missing.
    if (lame_get_decode_only(run.gfp()) && !run.options.raw_output) {
        if (run.out_path != kStandardStream)
            run.output.reset(std::fopen(run.out_path.c_str(), "ab"));
        return true;
    }
    run.output = open_output_file(run.out_path);
    if (!run.output)
        error_text("Can't init outfile '%s'\n", run.out_path.c_str());
    return static_cast<bool>(run.output);
}

} // namespace

bool open_decode_files(front_end_run& run, const std::string& in_path, const std::string& out_path)
{
    if (out_path != kStandardStream && out_path == in_path) {
        error_text("Input file and Output file are the same. Abort.\n");
        return false;
    }
    run.output.reset();
    run.in_path = in_path;
    run.out_path = out_path;
    return open_input_file(run.gfp(), in_path, run.options, run.input) && open_output(run);
}

std::string make_nogap_output_name(const std::string& in_path, const std::string& folder)
{
    std::string name = folder.empty() ? in_path : move_to_folder(in_path, folder);
    if (name.ends_with(".wav"))
        name.resize(name.size() - 4);
    return name + ".mp3";
}

} // namespace mp3dec
