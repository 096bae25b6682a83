#include "log/LogCfgReader.h"

#include "log/LogPath.h"
#include "log/LogText.h"

#include <cstring>

namespace {

constexpr DWORD kValueSize = 1024;

int query_value(HKEY key, const char* name, std::string& value)
{
    char buffer[kValueSize + 1] = {}; // a stored string need not be terminated
    DWORD type = REG_NONE;
    DWORD size = kValueSize;
    const LSTATUS result =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (result == ERROR_SUCCESS && type == REG_DWORD) {
        std::int32_t number;
        std::memcpy(&number, buffer, sizeof number);
        value = std::to_string(number);
    } else {
        value = result == ERROR_SUCCESS && type == REG_SZ ? buffer : "";
    }
    return result;
}

} // namespace

int Log_Cfg_Heap_Reg::open(const char* section, const char* ini_file)
{
    close();
    m_section = log_view(section);
    m_is_ini = ini_file != nullptr;
    if (m_is_ini) {
        m_ini_file = log_path_in_module_folder(ini_file, LOG_OWN_MODULE);
        return 0;
    }
    HKEY key = nullptr;
    const LSTATUS result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_section.c_str(), 0, KEY_READ, &key);
    m_key.reset(key);
    return result;
}

int Log_Cfg_Heap_Reg::close()
{
    m_key.reset();
    return 0;
}

int Log_Cfg_Heap_Reg::read(const char* key, std::string& value, const char* section) const
{
    if (!m_is_ini)
        return query_value(m_key.get(), key, value);
    char buffer[kValueSize] = {};
    GetPrivateProfileStringA(section ? section : m_section.c_str(), key, value.c_str(), buffer, kValueSize,
                             m_ini_file.c_str());
    value = buffer;
    return 0;
}

int Log_Cfg_Heap_Reg::read_list(const char* key, std::vector<std::string>& list) const
{
    std::string text;
    const int result = read(key, text);
    log_split_list(text, list, ";,", true, true, true);
    return result;
}
