/*
 * Installs, registers and removes the control for real, in the machine's registry and under Common
 * Files, and reads the outcome back through the registry and COM. Each test works from copies of
 * the binaries in its own folder and uninstalls before and after, so a run leaves nothing for the
 * next. One test follows a whole installation from regsvr32 to the batch file, the other makes
 * registration fail at different points. The state is machine-wide, so two runs at once would
 * disturb each other.
 */
#include "control/Fixture.h"
#include "support/ImportPatch.h"
#include "support/Program.h"

#include <comcat.h>
#include <objsafe.h>
#include <shellapi.h>

#include <filesystem>

namespace {

const std::string kInstalled = "C:\\Program Files\\Common Files\\Orvanta\\Tessaron\\";

class Registration : public testing::Test {
protected:
    Registration()
    {
        OleInitialize(nullptr);
        for (const char* name : {"Tessaron.ocx", "pelmoxa.dll", "Tessaron.ini"})
            CopyFileA((BinFolder() + name).c_str(), (folder / name).c_str(), FALSE);
        // Comes after the copying, because it loads the control from the folder.
        Uninstall();
    }
    // The body runs before `folder` is destroyed, so the copy that unregisters is still there.
    ~Registration() override { Uninstall(); }

    void Uninstall()
    {
        EXPECT_EQ(Call(folder / "Tessaron.ocx", "DllUnregisterServerReal"), S_OK);
        std::filesystem::remove_all(kInstalled);
    }

    static HRESULT Call(const std::string& path, const char* name)
    {
        const unique_module module(LoadLibraryA(path.c_str()));
        return CallExport(module.get(), name);
    }

    // Finds the CLSID through the ProgID, then reads the default value of `key` below it. A failed
    // second lookup gives an empty string, which the tests take as not registered.
    static std::string ClassValue(const std::string& key)
    {
        char text[MAX_PATH] = "";
        DWORD size = sizeof text;
        RegGetValueA(HKEY_CLASSES_ROOT, "TESSARON.TessaronCtrl.1\\CLSID", nullptr, RRF_RT_REG_SZ, nullptr,
                     text, &size);
        const std::string path = "CLSID\\" + std::string(text) + "\\" + key;
        // The first call left the size of the CLSID's text here, 38 characters and a terminator,
        // too little for the installed path.
        size = sizeof text;
        return RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size)
                   ? ""
                   : text;
    }

    static bool IsMarkedSafe()
    {
        com_ptr<ICatInformation> categories;
        CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                         IID_PPV_ARGS(categories.GetAddressOf()));
        const auto has = [&](CATID category) {
            // A class outside the category gives S_FALSE, which SUCCEEDED would take for a yes.
            return categories->IsClassOfCategories(CLSID_Tessaron, 1, &category, 0, nullptr) == S_OK;
        };
        return has(CATID_SafeForScripting) && has(CATID_SafeForInitializing);
    }

    TempFolder folder;
};

TEST_F(Registration, Regsvr32InstallsAndTheBatchFileUninstalls)
{
    WriteText(folder / "Rundll32.exe", "must not be the one that runs");
    const InFolder current(folder);
    ASSERT_EQ(Program("regsvr32 /s Tessaron.ocx").Wait(), 0u);
    EXPECT_EQ(ClassValue("InprocServer32"), kInstalled + "Tessaron.ocx");
    // The registry holds the number as decimal text, here 131473.
    EXPECT_EQ(ClassValue("MiscStatus\\1"), std::to_string(0x20191));
    EXPECT_TRUE(Exists(kInstalled + "pelmoxa.dll") && Exists(kInstalled + "Tessaron.ini"));
    EXPECT_TRUE(IsMarkedSafe());
    com_ptr<ITypeLib> library;
    EXPECT_EQ(LoadRegTypeLib(LIBID_TESSARONLib, 1, 0, 0, library.GetAddressOf()), S_OK);
    library.Reset();

    // The same version is not installed again.
    DeleteFileA((kInstalled + "Tessaron.ini").c_str());
    // The deleted ini file is the witness: installing again would bring it back.
    EXPECT_EQ(Call(folder / "Tessaron.ocx", "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(IsMarkedSafe());
    EXPECT_EQ(Call(folder / "Tessaron.ocx", "DllRegisterServer"), S_OK);
    EXPECT_TRUE(IsMarkedSafe());
    EXPECT_FALSE(Exists(kInstalled + "Tessaron.ini"));

    // The installed copy can register itself.
    EXPECT_EQ(Call(kInstalled + "Tessaron.ocx", "DllUnregisterServerReal"), S_OK);
    EXPECT_EQ(ClassValue("InprocServer32"), "");
    EXPECT_NE(LoadRegTypeLib(LIBID_TESSARONLib, 1, 0, 0, library.GetAddressOf()), S_OK);
    EXPECT_EQ(Call(kInstalled + "Tessaron.ocx", "DllRegisterServer"), S_OK);
    EXPECT_EQ(ClassValue("InprocServer32"), kInstalled + "Tessaron.ocx");

    // cmd looks in the current folder before the path, so the decoy has to go first.
    DeleteFileA("Rundll32.exe");
    Program("cmd /c TessaronRealUnregister.bat").Wait();
    EXPECT_EQ(ClassValue("InprocServer32"), "");
    EXPECT_FALSE(Exists(kInstalled + "Tessaron.ocx"));
}

BOOL WINAPI StartNothing(SHELLEXECUTEINFOA*)
{
    return FALSE;
}

// The process starts and exits with 0 but registers nothing, so a good exit code alone must not
// count as success.
BOOL WINAPI StartWhatDoesNotRegister(SHELLEXECUTEINFOA* start)
{
    start->hProcess = Program("cmd /c exit 0").Detach();
    return TRUE;
}

TEST_F(Registration, AFailureIsReportedAsOne)
{
    const unique_module module(LoadLibraryA((folder / "Tessaron.ocx").c_str()));
    for (const auto standIn : {StartNothing, StartWhatDoesNotRegister}) {
        const ImportPatch patch("ShellExecuteExA", standIn, module.get());
        EXPECT_TRUE(FAILED(CallExport(module.get(), "DllRegisterServer")));
    }
    DeleteFileA((folder / "pelmoxa.dll").c_str());
    EXPECT_TRUE(FAILED(CallExport(module.get(), "DllRegisterServer")));
    EXPECT_EQ(ClassValue("InprocServer32"), "");
    EXPECT_TRUE(ReadText(folder / "TessaronRealUnregister.bat").starts_with("rem "));
}

} // namespace
