// Reads the values of settings from an INI section or from a registry key.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class Log_Cfg_Heap {};

class Log_Cfg_Heap_Reg : public Log_Cfg_Heap {
public:
    virtual ~Log_Cfg_Heap_Reg() = default;

    /// A relative INI file lies beside this module. With a null one `section` is a key under
    /// HKEY_LOCAL_MACHINE. Like the reads, it answers 0 or a registry error.
    int open(const char* section, const char* ini_file);
    int close();
    /// At most 1023 characters. A key that an INI file lacks keeps `value`; one that the registry lacks
    /// empties it.
    int read(const char* key, std::string& value, const char* section = nullptr) const;
    /// Appends the items between ';' and ','.
    int read_list(const char* key, std::vector<std::string>& list) const;

private:
    std::string m_section;
    std::string m_ini_file;
    std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> m_key{nullptr, RegCloseKey};
    bool m_is_ini = false;
};
