/*
 * Creates, uses and releases controls over and over and checks that the process ends up holding no
 * more than before, apart from a stated slack. Each entry of a table pairs a resource with the
 * function that measures it; the test measures them all after a warm-up and again after the
 * rounds. Each round does the same basic work and then one of several dearer uses, chosen by its
 * number.
 */
#include "control/Fixture.h"
#include "control/Rounds.h"
#include "support/FakeMixer.h"
#include "support/Shell.h"

#include <malloc.h>
#include <tlhelp32.h>

namespace {

long BytesOn(HANDLE heap)
{
    // The lock keeps other threads from changing the heap between two steps of the walk. A zeroed
    // entry starts the walk, and entries without the busy flag, such as free blocks, add nothing.
    HeapLock(heap);
    const scope_exit unlock([&] { HeapUnlock(heap); });
    long bytes = 0;
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
        bytes += entry.wFlags & PROCESS_HEAP_ENTRY_BUSY ? entry.cbData : 0;
    return bytes;
}

long RunTimeHeapBytes()
{
    return BytesOn(reinterpret_cast<HANDLE>(_get_heap_handle()));
}

long ProcessHeapBytes()
{
    return BytesOn(GetProcessHeap());
}

long AddressSpaceKilobytes()
{
    // Adds up reserved and committed regions, stepping from the end of one to the next until
    // VirtualQuery returns 0. Kilobytes fit a 32-bit long where bytes might not.
    long kilobytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        kilobytes += region.State == MEM_FREE ? 0 : region.RegionSize / 1024;
    return kilobytes;
}

long Threads()
{
    // A thread snapshot covers the whole system whatever process is asked for, hence the
    // comparison of owners below.
    const unique_kernel_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{};
    // Thread32First fails unless the size is filled in.
    thread.dwSize = sizeof thread;
    long count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &thread); more;
         more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

// Wine keeps no counts of handles, but it hands out small numbers, which can be tried.
template <class IsInUse>
long CountHandles(unsigned step, IsInUse isInUse)
{
    long count = 0;
    // A step of 4 tries the values 4 to 7996, a step of 1 the values 1 to 1999.
    for (unsigned number = 1; number < 2000; ++number)
        count += isInUse(reinterpret_cast<HANDLE>(number * step)) != 0;
    return count;
}

long KernelHandles()
{
    DWORD flags;
    return CountHandles(4, [&](HANDLE handle) { return GetHandleInformation(handle, &flags); });
}

long GdiObjects()
{
    return CountHandles(1, GetObjectType);
}

long Windows()
{
    long count = 0;
    // A null parent lists the top-level windows; message-only windows are found only under
    // HWND_MESSAGE.
    for (const HWND parent : {HWND{}, HWND_MESSAGE}) {
        for (HWND window = nullptr; (window = FindWindowExA(parent, window, nullptr, nullptr));)
            count += GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
    }
    return count;
}

/// The slack is for what the system keeps for itself.
constexpr struct {
    const char* name;
    long (*measure)();
    long slack;
    long slackPerRound = 0;
} kResources[] = {
    {"bytes on the run time's heap", RunTimeHeapBytes, 800},
    {"bytes on the process heap", ProcessHeapBytes, 4000, 12}, // in Wine each WMI query leaves 100 behind
    {"kilobytes of address space", AddressSpaceKilobytes, 8192},
    {"threads", Threads, 2},
    {"kernel handles", KernelHandles, 4},
    {"GDI objects", GdiObjects, 4},
    {"windows", Windows, 0},
};

/// One of the dearer uses, of which the last few are still going when the control is released.
void UseOneWay(Control& control, long way)
{
    const HostBytes piece(Noise(2000));
    // Ways 7 to 9 match no case, so their rounds do only the common work of CreateUseAndRelease.
    switch (way) {
    case 0:
        EXPECT_EQ(control("OpenFile", "alaw.wav"), kOk);
        return control.Repaint();
    case 1:
        EXPECT_EQ(control("SaveFile", "saved.mp3"), kOk);
        EXPECT_EQ(control("OpenFile", "saved.mp3"), kOk);
        control("Close");
        DeleteFileA("saved.mp3_0.wav");
        return;
    case 2:
        EXPECT_EQ(control("Play"), kOk);
        return control.Repaint();
    case 3:
        EXPECT_EQ(control("Recorder"), TRUE);
        return control.Repaint();
    case 4:
    case 5:
        // Way 4 sets this to 1 and way 5 to 0; the rest is the same for both.
        control.SetParam("RealTimePlayForRecord", std::to_string(way == 4));
        EXPECT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
        control.Repaint();
        EXPECT_EQ(control("AppendPlayData", piece, 4000), kOk);
        return control.Repaint();
    case 6:
        control("SetAGCEnabled", 1);
        control("SelectMicphone");
        control.Try("GetSoundCardInfo");
    }
}

void CreateUseAndRelease(long way, const TempFolder& temp)
{
    BeginStep("way " + std::to_string(way));
    Control control(161, 80);
    control.SetParam("TempPath", temp.Path());
    EXPECT_EQ(control("OpenFile", "sound.wav"), kOk);
    EXPECT_EQ(control("InsertSilence", 10, 10), kOk);
    EXPECT_EQ(control.SetParam("AppendOneTagInfo", "__TAG_POSITION__=UP;__TAG_TIME_END_IN_MS__=50"), kOk);
    control.Repaint();
    EXPECT_EQ(control("SaveFile", "saved.wav"), kOk);
    UseOneWay(control, way);
    // Released here and not at the end of the block, so that the next line can check that no
    // temporary file outlives the control.
    control.Release();
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

TEST(LeaksLoopback, NothingGrowsOverManyControls)
{
    constexpr long kWays = 10;
    const TempFolder folder, temp;
    // Declared after the folders and so destroyed before them: the folder is no longer the current
    // one when its own turn comes.
    const InFolder inFolder(folder);
    WriteWav("sound.wav", Noise(1600));
    ASSERT_TRUE(Shell(folder, "sox sound.wav -r 8000 -e a-law alaw.wav"));
    const FakeMixer mixer(ControlModule());

    // The system fills its caches first.
    for (long way = 0; way < 2 * kWays; ++way)
        CreateUseAndRelease(way % kWays, temp);
    // Taken after the warm-up, when the files that the ways save are already there.
    const std::vector<std::string> names = folder.Names();
    std::vector<long> before;
    for (const auto& resource : kResources)
        before.push_back(resource.measure());

    long round = 0;
    RunRounds(60, [&](Dice&) { CreateUseAndRelease(round++ % kWays, temp); });

    for (auto was = before.begin(); const auto& [name, measure, slack, slackPerRound] : kResources) {
        const long now = measure();
        std::printf("%s: %ld, then %ld\n", name, *was, now);
        // The allowance grows with the rounds really run: after 60 of them the process heap may
        // hold 4000 + 60 * 12 = 4720 bytes more.
        EXPECT_LE(now, *was++ + slack + round * slackPerRound) << name;
    }
    EXPECT_EQ(folder.Names(), names);
}

} // namespace
