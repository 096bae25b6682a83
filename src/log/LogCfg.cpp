#include "log/LogCfg.h"

#include "log/LogCfgReader.h"
#include "log/LogFiles.h"
#include "log/LogPath.h"
#include "log/LogText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr Log_Mask_Name kLevelNames[] = {
    {"low,warning", 7}, {"normal,medium,info", 15}, {"detail,debug", 63}, {"all,full", kLogAllBits},
    {"none", 0},
};
constexpr Log_Mask_Name kStyleNames[] = {
    {"short,simple", 61},
    {"long,normal", 126},
    {"all,full", 255},
    {"none", kLogBare},
};

/// Nothing for a key that is absent or empty.
std::optional<std::string> read_text(const Log_Cfg_Heap_Reg& reader, const char* key)
{
    std::string text;
    reader.read(key, text);
    return text.empty() ? std::nullopt : std::optional(text);
}

/// A number, or one of `names`. Any other word reads as 0.
std::optional<unsigned> read_mask(const Log_Cfg_Heap_Reg& reader, const char* key,
                                  std::span<const Log_Mask_Name> names = {})
{
    const auto text = read_text(reader, key);
    if (!text)
        return std::nullopt;
    unsigned mask = std::strtol(text->c_str(), nullptr, 0);
    Log_Cfg_T::parse_mask_name(mask, *text, names);
    return mask;
}

void read_file_keys(const Log_Cfg_Heap_Reg& reader, Log_Cfg_T& cfg)
{
    cfg.m_file = read_text(reader, "file").value_or(cfg.m_file);
    cfg.m_title = read_text(reader, "title").value_or(cfg.m_title);
    cfg.m_maxsize = std::max(read_mask(reader, "maxsize").value_or(cfg.m_maxsize), kLogLineSize);
    cfg.m_maxcount = read_mask(reader, "maxcount").value_or(cfg.m_maxcount);
    cfg.m_overwrite = read_mask(reader, "overwrite").value_or(false);
    cfg.m_flush = read_mask(reader, "flush").value_or(false) != 0;
    cfg.m_mode = read_mask(reader, "mode").value_or(cfg.m_mode);
    cfg.m_head = read_mask(reader, "head").value_or(cfg.m_head);
}

void read_line_keys(const Log_Cfg_Heap_Reg& reader, Log_Cfg_T& cfg)
{
    cfg.m_output = read_mask(reader, "output").value_or(cfg.m_output);
    cfg.m_subjects = read_mask(reader, "subjects").value_or(cfg.m_subjects);
    cfg.m_style = read_mask(reader, "style", kStyleNames).value_or(cfg.m_style);
    cfg.m_locale = read_text(reader, "locale").value_or(cfg.m_locale);
    if (const auto charset = read_mask(reader, "charset"); charset && *charset <= kLogWide)
        cfg.m_charset = *charset;
    if (const auto level = read_mask(reader, "level", kLevelNames))
        cfg.m_console_level = cfg.m_level = *level;
    cfg.m_console_level = read_mask(reader, "console_level", kLevelNames).value_or(cfg.m_console_level);
    reader.read_list("include", cfg.m_include);
    reader.read_list("exclude", cfg.m_exclude);
}

} // namespace

Log_Cfg_T::Log_Cfg_T(const char* file, const char* title, int mode)
    : m_file(log_view(file)), m_title(log_view(title)), m_mode(mode)
{
    if (mode == kLogAppendBinary || mode == kLogNewBinary)
        m_style = kLogBare;
}

void Log_Cfg_T::copy_from(const Log_Cfg* other)
{
    if (!other)
        return;
    if (other->file())
        m_file = other->file();
    if (other->title())
        m_title = other->title();
    m_locale = log_view(other->locale());
    m_maxsize = other->maxsize();
    m_maxcount = other->maxcount();
    m_overwrite = other->overwrite();
    m_output = other->output();
    m_level = other->level();
    m_console_level = other->console_level();
    m_style = other->style();
    m_subjects = other->subjects();
    m_module = other->module();
    m_flush = other->flush();
    m_mode = other->mode();
    m_head = other->head();
    m_charset = other->charset();
    m_start_time = other->start_time();
    m_start_tick = other->start_tick();
    m_scramble_key = 0;
}

int Log_Cfg_T::load(const char* section, const char* ini_file)
{
    if (section)
        m_section = section;
    const std::string path = log_path_in_module_folder(ini_file ? ini_file : m_ini_file, LOG_OWN_MODULE);
    Log_Cfg_Heap_Reg reader;
    if (reader.open(m_section.c_str(), path.c_str()) == -1)
        return -1;

    m_ini_file = path;
    m_ini_time = log_modification_time(path.c_str());
    read_file_keys(reader, *this);
    read_line_keys(reader, *this);
    return 0;
}

bool Log_Cfg_T::is_ini_changed()
{
    const std::int64_t time = log_modification_time(m_ini_file.c_str());
    return std::exchange(m_ini_time, time) != time;
}

bool Log_Cfg_T::filter(const char* text, const char* subject) const
{
    const auto matches = [&](const std::string& item) {
        return (subject && item == subject) || std::strstr(text, item.c_str());
    };
    return std::ranges::none_of(m_exclude, matches) &&
           (m_include.empty() || std::ranges::any_of(m_include, matches));
}

int Log_Cfg_T::parse_mask_name(unsigned& mask, std::string text, std::span<const Log_Mask_Name> table)
{
    log_to_lower(text);
    for (const Log_Mask_Name& entry : table) {
        std::vector<std::string> names;
        log_split_list(log_view(entry.names), names, ",;", true, true, false);
        std::ranges::for_each(names, log_to_lower);
        if (std::ranges::find(names, text) != names.end()) {
            mask = entry.mask;
            return 0;
        }
    }
    return -1;
}
