/*
 * Links the module's class factories into one list, finds the one for a requested class, and
 * writes or removes their registry entries. A factory joins the list in its constructor;
 * GetClassObject() and UpdateRegistryAll() then walk it from `s_pFirst`. Creating the object and
 * choosing what to register are left to the derived class, which can build its UpdateRegistry()
 * from the register and unregister helpers here.
 */
#include "framework/ObjectFactory.h"

#include "framework/ControlModule.h"

#include <algorithm>

namespace {

struct RegistryValue {
    std::wstring key; // below the classes root
    std::wstring text;
    const wchar_t* name = nullptr;
};

std::wstring GuidText(REFGUID guid)
{
    // Braces, 32 digits and four hyphens make 38 characters, and the terminator is the 39th.
    wchar_t text[39];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

bool WriteValues(std::initializer_list<RegistryValue> values)
{
    // Stops at the first failure; the values before it stay written.
    return std::ranges::all_of(values, [](const RegistryValue& value) {
        return RegSetKeyValueW(HKEY_CLASSES_ROOT, value.key.c_str(), value.name, REG_SZ, value.text.c_str(),
                               (value.text.size() + 1) * sizeof(wchar_t)) == ERROR_SUCCESS;
    });
}

bool DeleteKey(const std::wstring& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    // A key that is already gone counts as deleted, so unregistering twice succeeds.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace

// `s_pFirst` is null before any constructor runs, so the factories may be constructed in whatever
// order the module's static objects come.
COleObjectFactory::COleObjectFactory(REFCLSID classId, const wchar_t* progId)
    : m_pNext(std::exchange(s_pFirst, this)), m_ClassId(classId), m_pszProgId(progId)
{}

HRESULT COleObjectFactory::GetClassObject(REFCLSID classId, REFIID iid, void** out)
{
    for (COleObjectFactory* factory = s_pFirst; factory; factory = factory->m_pNext) {
        if (factory->m_ClassId == classId)
            return factory->QueryInterface(iid, out);
    }
    com_answer(out, nullptr);
    return CLASS_E_CLASSNOTAVAILABLE;
}

bool COleObjectFactory::UpdateRegistryAll(bool bRegister)
{
    bool updated = true;
    // `&=` does not short-circuit, so one failure does not keep the remaining factories from their
    // turn.
    for (COleObjectFactory* factory = s_pFirst; factory; factory = factory->m_pNext)
        updated &= factory->UpdateRegistry(bRegister);
    return updated;
}

STDMETHODIMP COleObjectFactory::QueryInterface(REFIID iid, void** out)
{
    return com_query_self<IClassFactory>(this, iid, out);
}

// The factory is static and is not deleted by its count, so the returned numbers are constants;
// the references are counted for the module instead.
STDMETHODIMP_(ULONG) COleObjectFactory::AddRef()
{
    CModuleLock::Change(+1);
    return 2;
}

STDMETHODIMP_(ULONG) COleObjectFactory::Release()
{
    CModuleLock::Change(-1);
    return 1;
}

STDMETHODIMP COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // An outer object has to receive the inner IUnknown, the one that does not delegate back to
    // it, so COM lets it ask for nothing else.
    if (outer && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return com_guard("IClassFactory::CreateInstance()", [&] { return OnCreateObject(outer, iid, out); });
}

STDMETHODIMP COleObjectFactory::LockServer(BOOL lock)
{
    CModuleLock::Change(lock ? +1 : -1);
    return S_OK;
}

std::wstring COleObjectFactory::ClassKey() const
{
    return L"CLSID\\" + GuidText(m_ClassId);
}

std::wstring COleObjectFactory::GetRegisteredServer() const
{
    wchar_t path[MAX_PATH];
    DWORD bytes = sizeof path;
    const LSTATUS status = RegGetValueW(HKEY_CLASSES_ROOT, (ClassKey() + L"\\InprocServer32").c_str(),
                                        nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes);
    return status == ERROR_SUCCESS ? path : L"";
}

bool COleObjectFactory::RegisterServerClass(UINT typeNameId) const
{
    const std::wstring key = ClassKey();
    const std::wstring progId = m_pszProgId;
    const std::wstring typeName = LoadResourceText(typeNameId);
    return WriteValues({
        {progId, typeName},
        {progId + L"\\CLSID", GuidText(m_ClassId)},
        {key, typeName},
        {key + L"\\ProgID", progId},
        {key + L"\\InprocServer32", GetModulePath()},
        {key + L"\\InprocServer32", L"Apartment", L"ThreadingModel"},
    });
}

bool COleObjectFactory::RegisterControlClass(const ControlRegistration& control) const
{
    if (!RegisterServerClass(control.typeNameId))
        return false;
    const std::wstring key = ClassKey();
    // The subkey 1 of MiscStatus holds the flags for DVASPECT_CONTENT; the 0 above it applies to
    // the other aspects.
    return WriteValues({
        {key + L"\\Control", L""},
        {key + L"\\ToolboxBitmap32", GetModulePath() + L", " + std::to_wstring(control.bitmapId)},
        {key + L"\\MiscStatus", L"0"},
        {key + L"\\MiscStatus\\1", std::to_wstring(control.miscStatus)},
        {key + L"\\TypeLib", GuidText(control.typeLibId)},
        {key + L"\\Version", control.version},
    });
}

bool COleObjectFactory::UnregisterServerClass() const
{
    // RegDeleteTreeW takes the subkeys too. The CLSID key is left alone if the ProgID could not be
    // deleted.
    return DeleteKey(m_pszProgId) && DeleteKey(ClassKey());
}
