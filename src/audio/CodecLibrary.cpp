#include "audio/CodecLibrary.h"

#include "log/Log.h"
#include "util/Handle.h"
#include "util/ResultCodes.h"

namespace {

constinit CCodecLibrary g_codecLibrary;

[[nodiscard]] auto Hold(SRWLOCK& lock)
{
    AcquireSRWLockExclusive(&lock);
    return scope_exit([&lock] { ReleaseSRWLockExclusive(&lock); });
}

template <class Function>
bool Resolve(HMODULE module, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

CCodecLibrary* const g_pCodecLibrary = &g_codecLibrary;

long CCodecLibrary::Load(const std::string& path)
{
    std::string native = path;
    log_normalize_path(native, '\\');

    const auto lock = Hold(m_Lock);
    if (m_hModule)
        return kOk;
    m_hModule = LoadLibraryA(native.c_str());
    IPelmoxa* codec = nullptr;
    const long result = Start(codec);
    if (result == kOk)
        m_pCodec = codec;
    else
        Release(codec);
    return result;
}

long CCodecLibrary::Start(IPelmoxa*& codec)
{
    if (!m_hModule || !Resolve(m_hModule, "CreatePelmoxa", m_pfnCreate) ||
        !Resolve(m_hModule, "DestroyPelmoxa", m_pfnDestroy))
        return GetLastError();
    if (const int result = m_pfnCreate(&codec))
        return result;
    return codec ? codec->PelmoxaInit() : kNullPointer;
}

long CCodecLibrary::Unload()
{
    const auto lock = Hold(m_Lock);
    Release(m_pCodec.exchange(nullptr));
    return kOk;
}

void CCodecLibrary::Release(IPelmoxa* codec)
{
    const unique_module module(std::exchange(m_hModule, nullptr));
    if (codec) {
        codec->PelmoxaUninit();
        m_pfnDestroy(codec);
    }
    m_pfnCreate = nullptr;
    m_pfnDestroy = nullptr;
}

// Only a full path will do: in the current folder, the neighbour of any audio file could plant a library.
long GetDLLPath(std::string& path, HMODULE module)
{
    const std::string folder = log_get_module_folder(module);
    for (const char* name : {"pelmoxad.dll", "pelmoxa.dll"}) {
        path = folder.empty() ? "" : log_path_join(folder, name, '/').value_or("");
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return kOk;
    }
    const long error = GetLastError();
    LOG_ERROR("GetDLLPath: load pelmoxa dll %s failed, last error = %ld.", path.c_str(), error);
    return kNoCodec;
}

void LoadCodecLibrary(const std::string& path)
{
    g_pCodecLibrary->Load(path);
}
