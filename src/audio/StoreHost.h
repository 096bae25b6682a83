// What the store needs of the control that owns it.
#pragma once

#include <string>

class IStoreHost {
public:
    /// The length of one recorded or played block.
    virtual long GetBufferLenInBytes() const = 0;
    /// The folder for temp files, with its closing separator.
    virtual std::string GetTempFolder() const = 0;

protected:
    ~IStoreHost() = default;
};
