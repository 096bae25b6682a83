/*
 * Checks where the codec DLL is searched for and how it is loaded and released. The path that
 * GetDLLPath finds is what Load takes, and Codec yields a pointer only between a successful Load
 * and the Unload.
 */
#include "audio/CodecLibrary.h"

#include "support/Files.h"
#include "util/Handle.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(CodecLibrary, IsLookedForBesideTheModuleOnly)
{
    const TempFolder folder;
    const TempFolder current;
    WriteText(current / "pelmoxad.dll", "planted");
    ASSERT_TRUE(SetCurrentDirectoryA(current.Path().c_str()));
    // Runs before the two folders are destroyed, as Windows cannot remove a directory that is
    // current.
    const scope_exit leave([] { SetCurrentDirectoryA(BinFolder().c_str()); });
    WriteBytes(folder / "module.dll", ReadBytes(BinFolder() + "pelmoxa.dll"));
    const unique_module module(LoadLibraryA((folder / "module.dll").c_str()));
    ASSERT_TRUE(module);

    std::string path;
    EXPECT_EQ(GetDLLPath(path, module.get()), kNoCodec);
    // In the second round both files exist, so pelmoxad.dll must win over pelmoxa.dll.
    for (const char* name : {"pelmoxa.dll", "pelmoxad.dll"}) {
        WriteText(folder / name, name);
        EXPECT_EQ(GetDLLPath(path, module.get()), kOk);
        EXPECT_EQ(ReadText(path), name);
    }
}

TEST(CodecLibrary, RecoversFromFailedLoadsAndLoadsOnce)
{
    CCodecLibrary library;
    EXPECT_EQ(library.Load(BinFolder() + "missing.dll"), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(library.Load(""), kOk);
    // This library loads but lacks the codec's exports, so Load must release it again before
    // reporting the error.
    EXPECT_EQ(library.Load("msimg32.dll"), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);
    EXPECT_EQ(library.Codec(), nullptr);

    std::string path;
    ASSERT_EQ(GetDLLPath(path), kOk);
    ASSERT_EQ(library.Load(path), kOk);
    // A repeated Load must not take a second reference: the single Unload below has to remove the
    // module.
    ASSERT_EQ(library.Load(path), kOk);
    EXPECT_NE(library.Codec(), nullptr);
    library.Unload();
    EXPECT_EQ(library.Codec(), nullptr);
    EXPECT_EQ(GetModuleHandleA("pelmoxa.dll"), nullptr);
}

} // namespace
