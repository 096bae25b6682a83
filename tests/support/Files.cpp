/*
 * Makes scratch folders and moves whole files between disk and memory. The text functions go
 * through the byte functions, so line ends are kept as they are. Failure to make a folder or to
 * write throws, while a failed read gives an empty result.
 */
#include "support/Files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string stem = temp + ("test" + std::to_string(GetCurrentProcessId())) + "_";
    // CreateDirectoryA fails for a name that exists, so a taken number is passed over and the
    // folder is always new.
    for (int number = 0; number < 1000 && m_path.empty(); ++number) {
        if (const std::string path = stem + std::to_string(number); CreateDirectoryA(path.c_str(), nullptr))
            m_path = path + "\\";
    }
    if (m_path.empty())
        throw std::runtime_error("cannot make a folder in " + stem);
}

TempFolder::~TempFolder()
{
    // The overload with an error code keeps a file that is still in use from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

std::string BinFolder()
{
    char path[MAX_PATH];
    const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return program.substr(0, program.rfind('\\') + 1);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Bytes ReadBytes(const std::string& path)
{
    // Opened at its end, so that tellg() gives the size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    Bytes bytes(file.tellg());
    file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

std::string ReadText(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary);
    // Flushed so that a late write error shows in the check below.
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()).flush();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, Bytes(text.begin(), text.end()));
}
