// Scratch folders and whole-file reads and writes for tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/// A fresh folder that is removed with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    /// The folder, with a closing backslash.
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }
    /// The sorted names of what the folder holds.
    std::vector<std::string> Names() const;

private:
    std::string m_path;
};

/// The folder of the test program and the built DLLs, with a closing backslash.
std::string BinFolder();

bool Exists(const std::string& path);
/// Empty when the file cannot be read.
Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteText(const std::string& path, const std::string& text);
