// The class factory of one COM class of the module, and the registry entries that make the class known.
#pragma once

#include "framework/Com.h"

#include <string>

/// What a container learns about a control from the registry.
struct ControlRegistration {
    UINT typeNameId;
    UINT bitmapId;
    DWORD miscStatus;
    GUID typeLibId;
    const wchar_t* version;
};

/// Factories are static objects; each one enters itself into the module's list.
class COleObjectFactory : public IClassFactory {
public:
    COleObjectFactory(REFCLSID classId, const wchar_t* progId);
    COleObjectFactory(const COleObjectFactory&) = delete;

    static HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** out);
    static bool UpdateRegistryAll(bool bRegister);

    /// The file that the registry names as this class's server; empty when it is not registered.
    std::wstring GetRegisteredServer() const;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;

protected:
    virtual HRESULT OnCreateObject(IUnknown* outer, REFIID iid, void** out) = 0;
    virtual bool UpdateRegistry(bool bRegister) = 0;

    /// An apartment-threaded class with its ProgID.
    bool RegisterServerClass(UINT typeNameId) const;
    bool RegisterControlClass(const ControlRegistration& control) const;
    bool UnregisterServerClass() const;

private:
    std::wstring ClassKey() const;

    static inline COleObjectFactory* s_pFirst = nullptr;
    COleObjectFactory* m_pNext;
    CLSID m_ClassId;
    const wchar_t* m_pszProgId;
};
