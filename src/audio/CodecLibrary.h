// Finds and loads the codec library, and holds its instance for the whole process.
#pragma once

#include "codec/Pelmoxa.h"
#include "log/LogPath.h"

#include <atomic>
#include <string>

/// Has no destructor: ours would run under the loader's lock, where no other DLL may be called or freed.
class CCodecLibrary {
public:
    /// kOk, also when it is loaded already, or the error of the system or the library.
    long Load(const std::string& path);
    /// Nobody may be using the instance.
    long Unload();
    /// Null while no library is loaded.
    IPelmoxa* Codec() const { return m_pCodec; }

private:
    long Start(IPelmoxa*& codec);
    void Release(IPelmoxa* codec);

    SRWLOCK m_Lock = SRWLOCK_INIT; // controls on different threads may load at once
    HMODULE m_hModule = nullptr;
    std::atomic<IPelmoxa*> m_pCodec = nullptr;
    decltype(CreatePelmoxa)* m_pfnCreate = nullptr;
    decltype(DestroyPelmoxa)* m_pfnDestroy = nullptr;
};

/// The holder that all controls share; never null.
extern CCodecLibrary* const g_pCodecLibrary;

/// The full path of "pelmoxad.dll", else of "pelmoxa.dll", beside the module: kOk, or kNoCodec when neither
/// is there.
long GetDLLPath(std::string& path, HMODULE module = LOG_OWN_MODULE);

/// Loads into the shared holder, unless an earlier control has.
void LoadCodecLibrary(const std::string& path);
