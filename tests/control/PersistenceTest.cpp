// The control kept by containers the system's own way: in a compound file, in a stream after its class, and
// in a block of memory.
#include "control/Fixture.h"
#include "support/GuardedBuffer.h"
#include "util/WideText.h"

#include <cstring>

namespace {

// These six colours all differ, so a value read back tells whether it was loaded, left from before
// or reset to its default.
constexpr long kSaved = 0x123456;
constexpr long kOtherSaved = 0x654321;
constexpr long kBefore = 0x0000FF;
constexpr long kBeforeSelectBkg = 0x00FF00;
constexpr long kDefaultWavForm = 0xABF01C;
constexpr long kDefaultSelectBkg = 0xFFFFFF;

// A name that is not found fails the test but does not stop it; the caller then goes on with
// DISPID_UNKNOWN.
DISPID IdOf(IDispatch& object, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << name;
    return id;
}

long Get(IUnknown* object, const wchar_t* name)
{
    const auto dispatch = com_query<IDispatch>(object);
    DISPPARAMS none{};
    unique_variant result;
    EXPECT_EQ(dispatch->Invoke(IdOf(*dispatch.Get(), name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                               nullptr, nullptr),
              S_OK);
    // Brings whatever type the property came as to a long, so that lVal is the member to read.
    VariantChangeType(&result, &result, 0, VT_I4);
    return result.lVal;
}

void Put(IUnknown* object, const wchar_t* name, long value)
{
    const auto dispatch = com_query<IDispatch>(object);
    VARIANT argument = ToVariant(value);
    // Automation wants the new value of a property as a named argument with this id, hence the one
    // name beside the one argument.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &put, 1, 1};
    EXPECT_EQ(dispatch->Invoke(IdOf(*dispatch.Get(), name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters,
                               nullptr, nullptr, nullptr),
              S_OK);
}

// Asks COM for the control as a container would. It comes back uninitialised, with no storage,
// stream or memory block given to it yet.
com_ptr<IUnknown> NewControl()
{
    ControlModule();
    com_ptr<IUnknown> object;
    EXPECT_EQ(
        CoCreateInstance(CLSID_Tessaron, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object.GetAddressOf())),
        S_OK);
    return object;
}

// Replaces a file that is already there, so a path can be used again once nothing holds it. The
// storage is exclusive and not transacted: the file stays locked until the last reference to it
// goes, and changes need no commit to take effect.
com_ptr<IStorage> NewDocfile(const std::string& path)
{
    com_ptr<IStorage> storage;
    EXPECT_EQ(StgCreateDocfile(ansi_to_wide(path).c_str(),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               storage.GetAddressOf()),
              S_OK);
    return storage;
}

// Opens exclusively too, so whoever had the file open before must have let go of it.
com_ptr<IStorage> OpenDocfile(const std::string& path)
{
    com_ptr<IStorage> storage;
    EXPECT_EQ(StgOpenStorage(ansi_to_wide(path).c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             nullptr, 0, storage.GetAddressOf()),
              S_OK);
    return storage;
}

com_ptr<IStream> StreamOf(const Bytes& bytes)
{
    com_ptr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
    stream->Write(bytes.data(), bytes.size(), nullptr);
    // Writing left the position at the end, where a reader would find nothing.
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    return stream;
}

// Moves by zero bytes, which changes nothing but reports where the stream stands.
ULONGLONG PositionOf(IStream& stream)
{
    ULARGE_INTEGER position{};
    stream.Seek({}, STREAM_SEEK_CUR, &position);
    return position.QuadPart;
}

/// What a control with two colours set writes.
Bytes SavedProperties()
{
    const auto source = NewControl();
    Put(source.Get(), L"clrWavForm", kSaved);
    Put(source.Get(), L"clrSelectBkg", kOtherSaved);
    ULONG size = 0;
    const auto memory = com_query<IPersistMemory>(source.Get());
    // The size comes from the control, so the tests need not know how long the properties are.
    EXPECT_EQ(memory->GetSizeMax(&size), S_OK);
    Bytes bytes(size);
    EXPECT_EQ(memory->Save(bytes.data(), FALSE, size), S_OK);
    return bytes;
}

TEST(Persistence, ADocumentKeepsTheControlInItsStorage)
{
    const TempFolder folder;
    const std::string path = folder / "document.stg";
    ControlModule();
    // Declared before the objects that are given its address, so it outlives them.
    Container site(300, 100);
    {
        // Everything in this block must be released at its end, or the file could not be opened
        // again below.
        const auto storage = NewDocfile(path);
        com_ptr<IOleObject> object;
        ASSERT_EQ(OleCreate(CLSID_Tessaron, IID_IOleObject, OLERENDER_NONE, nullptr, &site, storage.Get(),
                            reinterpret_cast<void**>(object.GetAddressOf())),
                  S_OK);
        const auto persist = com_query<IPersistStorage>(object.Get());
        EXPECT_EQ(persist->IsDirty(), S_FALSE);
        Put(object.Get(), L"clrWavForm", kSaved);
        EXPECT_EQ(persist->IsDirty(), S_OK);
        // OleSave writes the class into the storage and then has the control save itself. TRUE
        // says that this is the control's own storage, so the control is clean at once.
        ASSERT_EQ(OleSave(persist.Get(), storage.Get(), TRUE), S_OK);
        EXPECT_EQ(persist->IsDirty(), S_FALSE);
        // OleSave leaves this call to the container; it ends the save, and null means that the
        // storage stays the same.
        EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
        object->Close(OLECLOSE_NOSAVE);
    }

    const auto storage = OpenDocfile(path);
    CLSID stored{};
    // OleLoad goes by this class to find out what to create.
    EXPECT_EQ(ReadClassStg(storage.Get(), &stored), S_OK);
    EXPECT_EQ(stored, CLSID_Tessaron);
    com_ptr<IOleObject> object;
    ASSERT_EQ(OleLoad(storage.Get(), IID_IOleObject, &site, reinterpret_cast<void**>(object.GetAddressOf())),
              S_OK);
    EXPECT_EQ(Get(object.Get(), L"clrWavForm"), kSaved);
    // Nobody set this colour, so it shows that a property left alone comes back with its default.
    EXPECT_EQ(Get(object.Get(), L"clrDivider"), 0x2626A4);
    EXPECT_EQ(com_query<IPersistStorage>(object.Get())->IsDirty(), S_FALSE);
    object->Close(OLECLOSE_NOSAVE);
}

// The usual dance of a container that saves under a new name, and what the control may do at each step.
TEST(Persistence, TheStorageIsTheContainersWhileItHoldsIt)
{
    const TempFolder folder;
    const auto control = NewControl();
    const auto persist = com_query<IPersistStorage>(control.Get());
    com_ptr<IStorage> first = NewDocfile(folder / "first.stg");
    const auto second = NewDocfile(folder / "second.stg");
    // Until InitNew or Load has given it a storage, the control refuses every other step that
    // concerns one.
    EXPECT_EQ(persist->Save(first.Get(), TRUE), E_UNEXPECTED) << "nothing given yet";
    EXPECT_EQ(persist->HandsOffStorage(), E_UNEXPECTED);
    EXPECT_EQ(persist->SaveCompleted(nullptr), E_UNEXPECTED);
    EXPECT_EQ(persist->InitNew(nullptr), E_POINTER);

    ASSERT_EQ(persist->InitNew(first.Get()), S_OK);
    // A control takes its first storage once, be it through InitNew or Load; later ones come only
    // through SaveCompleted.
    EXPECT_EQ(persist->InitNew(first.Get()), CO_E_ALREADYINITIALIZED);
    EXPECT_EQ(persist->Load(first.Get()), CO_E_ALREADYINITIALIZED);
    EXPECT_EQ(persist->SaveCompleted(nullptr), E_UNEXPECTED) << "not saved";
    Put(control.Get(), L"clrWavForm", kSaved);

    // FALSE says that this is not the control's own storage. The change is now in the second but
    // still missing from the first, so the control stays dirty.
    ASSERT_EQ(persist->Save(second.Get(), FALSE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK) << "its own storage is not saved yet";
    EXPECT_EQ(persist->HandsOffStorage(), S_OK);
    // Between HandsOffStorage and SaveCompleted the control has no storage, and it refuses to save
    // into its own or any other.
    EXPECT_EQ(persist->Save(second.Get(), TRUE), E_UNEXPECTED);
    EXPECT_EQ(persist->Save(second.Get(), FALSE), E_UNEXPECTED);
    EXPECT_EQ(persist->SaveCompleted(nullptr), E_INVALIDARG) << "it needs a storage back";
    // This was the test's own reference. The file was opened exclusively, so it can be deleted
    // only if the control holds none either.
    first.Reset();
    EXPECT_TRUE(DeleteFileA((folder / "first.stg").c_str())) << "the control let go of the file";

    ASSERT_EQ(persist->SaveCompleted(second.Get()), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE) << "its storage is now the one it was saved into";
    // The call before has ended the save, and a save can be ended only once.
    EXPECT_EQ(persist->SaveCompleted(second.Get()), E_UNEXPECTED);

    // A copy saved elsewhere leaves the control dirty, and so does a change before the save completes.
    const auto copy = NewDocfile(folder / "copy.stg");
    Put(control.Get(), L"clrSelectBkg", kOtherSaved);
    ASSERT_EQ(persist->Save(copy.Get(), FALSE), S_OK);
    // Null keeps the second storage as the control's own, and that one lacks the new colour.
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ASSERT_EQ(persist->Save(copy.Get(), FALSE), S_OK);
    // Comes after the save, so the copy lacks this colour. The control stays dirty even when it
    // takes the copy as its storage.
    Put(control.Get(), L"clrSelectBkg", kBeforeSelectBkg);
    EXPECT_EQ(persist->HandsOffStorage(), S_OK);
    EXPECT_EQ(persist->SaveCompleted(copy.Get()), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);

    // The copy is the control's own storage by now, so TRUE is right here, and this save brings it
    // up to date.
    ASSERT_EQ(persist->Save(copy.Get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
    // The second storage was written before clrSelectBkg was first set and so holds its default;
    // the copy holds the colour of the last save.
    for (const auto& [storage, selectBkg] :
         {std::pair{second.Get(), kDefaultSelectBkg}, std::pair{copy.Get(), kBeforeSelectBkg}}) {
        const auto loaded = NewControl();
        ASSERT_EQ(com_query<IPersistStorage>(loaded.Get())->Load(storage), S_OK);
        EXPECT_EQ(Get(loaded.Get(), L"clrWavForm"), kSaved);
        EXPECT_EQ(Get(loaded.Get(), L"clrSelectBkg"), selectBkg);
    }

    // A storage that never got the control's properties gives it its defaults.
    const auto empty = NewControl();
    // Without this the colour would be the default anyway, and the check below would prove
    // nothing.
    Put(empty.Get(), L"clrWavForm", kBefore);
    ASSERT_EQ(com_query<IPersistStorage>(empty.Get())->Load(NewDocfile(folder / "empty.stg").Get()), S_OK);
    EXPECT_EQ(Get(empty.Get(), L"clrWavForm"), kDefaultWavForm);
    EXPECT_EQ(com_query<IPersistStorage>(empty.Get())->IsDirty(), S_FALSE);
}

// Several objects after each other in one stream, as a container keeps them: each takes only its own.
TEST(Persistence, StreamsAndMemoryBlocksCarryTheControl)
{
    com_ptr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
    for (const long color : {kSaved, kOtherSaved}) {
        const auto control = NewControl();
        Put(control.Get(), L"clrWavForm", color);
        // Writes the class and then the properties, and leaves the stream where the next object
        // begins.
        ASSERT_EQ(OleSaveToStream(com_query<IPersistStream>(control.Get()).Get(), stream.Get()), S_OK);
        EXPECT_EQ(com_query<IPersistStream>(control.Get())->IsDirty(), S_FALSE);
    }
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    // Each load starts where the one before stopped. If the first control read a byte too many or
    // too few, the second would find no valid class.
    for (const long color : {kSaved, kOtherSaved}) {
        com_ptr<IUnknown> loaded;
        ASSERT_EQ(
            OleLoadFromStream(stream.Get(), IID_IUnknown, reinterpret_cast<void**>(loaded.GetAddressOf())),
            S_OK);
        EXPECT_EQ(Get(loaded.Get(), L"clrWavForm"), color);
    }
    // Only the length is wanted here, for comparison with the size the control states.
    ULARGE_INTEGER end{};
    stream->Seek({}, STREAM_SEEK_END, &end);
    stream->Seek({}, STREAM_SEEK_SET, nullptr);

    // A block that is too small is left as it was.
    const auto control = NewControl();
    const auto memory = com_query<IPersistMemory>(control.Get());
    Put(control.Get(), L"clrWavForm", kSaved);
    ULONG size = 0;
    ASSERT_EQ(memory->GetSizeMax(&size), S_OK);
    // Each of the two objects takes the 16 bytes of its class and then exactly the stated size.
    EXPECT_EQ(end.QuadPart, 2 * (sizeof(CLSID) + size));
    const GuardedBuffer small(size - 1), exact(size);
    // A known pattern, so that a single byte written into the block would show in the count below.
    std::memset(small.data(), 0x5A, small.size());
    EXPECT_EQ(memory->Save(small.data(), TRUE, small.size()), STG_E_MEDIUMFULL);
    EXPECT_EQ(std::count(small.data(), small.data() + small.size(), 0x5A), static_cast<long>(small.size()));
    // The save was asked to clear the dirty state, but a save that fails must not do so.
    EXPECT_EQ(memory->IsDirty(), S_OK);
    EXPECT_EQ(memory->Save(nullptr, TRUE, size), E_POINTER);
    ASSERT_EQ(memory->Save(exact.data(), TRUE, exact.size()), S_OK);
    EXPECT_EQ(memory->IsDirty(), S_FALSE);

    const auto loaded = NewControl();
    ASSERT_EQ(com_query<IPersistMemory>(loaded.Get())->Load(exact.data(), exact.size()), S_OK);
    EXPECT_EQ(Get(loaded.Get(), L"clrWavForm"), kSaved);
}

// Each load is handed the same bytes through its own road.
enum class Road { kStream, kMemory, kStorage };

// Wraps the bytes in what the chosen interface loads from, and returns what the control answers.
// The storage road writes the same file anew for each case, which works only if the control of the
// case before is gone.
HRESULT LoadThrough(Road road, IUnknown* control, const Bytes& bytes, const TempFolder& folder)
{
    if (road == Road::kStream) {
        const auto stream = StreamOf(bytes);
        const HRESULT result = com_query<IPersistStream>(control)->Load(stream.Get());
        // Made on first use and then kept, since it takes a whole control to find out.
        static const std::size_t kPropertiesSize = SavedProperties().size();
        // The control reads its full length or all there is, even where it then refuses the
        // version, and leaves 100 extra bytes unread.
        EXPECT_EQ(PositionOf(*stream.Get()), std::min(bytes.size(), kPropertiesSize))
            << "a stream read too far";
        return result;
    }
    if (road == Road::kMemory) {
        // Just as large as the bytes, with no room to spare behind them.
        const GuardedBuffer block(bytes.size());
        std::ranges::copy(bytes, block.data<std::uint8_t>());
        return com_query<IPersistMemory>(control)->Load(block.data(), block.size());
    }
    const auto storage = NewDocfile(folder / "damaged.stg");
    com_ptr<IStream> stream;
    // The name under which the control itself looks for its properties.
    storage->CreateStream(L"Properties", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                          stream.GetAddressOf());
    stream->Write(bytes.data(), bytes.size(), nullptr);
    // The stream is exclusive, so the control could not open it while this reference lives.
    stream.Reset();
    return com_query<IPersistStorage>(control)->Load(storage.Get());
}

TEST(Persistence, DamagedPropertiesChangeNothing)
{
    const Bytes saved = SavedProperties();
    // The version is the first four bytes of the properties, which is the size of a long on
    // Windows.
    auto withVersion = [&](long version) {
        Bytes bytes = saved;
        std::memcpy(bytes.data(), &version, sizeof version);
        return bytes;
    };
    Bytes longer = saved;
    longer.resize(saved.size() + 100, 0xEE);

    // A load that fails leaves both colours as they were. One that succeeds on too few bytes
    // resets whatever is missing: 18 bytes still hold the whole clrWavForm, but clrSelectBkg gets
    // its default.
    const struct {
        const char* name;
        Bytes bytes;
        HRESULT result;
        long wavForm, selectBkg; // what the control has after the load
    } cases[] = {
        {"nothing", {}, STG_E_READFAULT, kBefore, kBeforeSelectBkg},
        {"less than a version", Bytes(saved.begin(), saved.begin() + 3), STG_E_READFAULT, kBefore,
         kBeforeSelectBkg},
        {"a newer version", withVersion(0x00020000), STG_E_OLDFORMAT, kBefore, kBeforeSelectBkg},
        {"an older version", withVersion(0x00000001), STG_E_OLDFORMAT, kBefore, kBeforeSelectBkg},
        {"noise", Bytes(saved.size(), 0xA5), STG_E_OLDFORMAT, kBefore, kBeforeSelectBkg},
        {"the version alone", Bytes(saved.begin(), saved.begin() + 4), S_OK, kDefaultWavForm,
         kDefaultSelectBkg},
        {"cut inside a colour", Bytes(saved.begin(), saved.begin() + 18), S_OK, kSaved, kDefaultSelectBkg},
        {"more than the properties", longer, S_OK, kSaved, kOtherSaved},
    };
    const TempFolder folder;
    for (const Road road : {Road::kStream, Road::kMemory, Road::kStorage}) {
        for (const auto& [name, bytes, result, wavForm, selectBkg] : cases) {
            SCOPED_TRACE(std::string(name) + " through road " + std::to_string(static_cast<int>(road)));
            // A new control for every case, since one that has loaded from a storage would refuse
            // to load again.
            const auto control = NewControl();
            Put(control.Get(), L"clrWavForm", kBefore);
            Put(control.Get(), L"clrSelectBkg", kBeforeSelectBkg);
            EXPECT_EQ(LoadThrough(road, control.Get(), bytes, folder), result);
            EXPECT_EQ(Get(control.Get(), L"clrWavForm"), wavForm);
            EXPECT_EQ(Get(control.Get(), L"clrSelectBkg"), selectBkg);
            // Asked through the storage interface whatever the road was: the dirty state is shared
            // by all three.
            EXPECT_EQ(com_query<IPersistStorage>(control.Get())->IsDirty(),
                      SUCCEEDED(result) ? S_FALSE : S_OK);
            if (road == Road::kStorage && FAILED(result)) {
                const auto fresh = NewDocfile(folder / "new.stg");
                EXPECT_EQ(com_query<IPersistStorage>(control.Get())->InitNew(fresh.Get()), S_OK)
                    << "a failed load leaves the control to be initialised";
            }
        }
    }
}

/// Gives what it holds up to a point, and then fails as a broken medium does. Wine's own streams do not fail.
class BreakingStream final : public CComObject<IStream> {
public:
    // The point must not lie beyond the end of the bytes.
    BreakingStream(const Bytes& bytes, std::size_t breakAt) : m_Bytes(bytes.begin(), bytes.begin() + breakAt)
    {}

    STDMETHODIMP Read(void* data, ULONG size, ULONG* done) override
    {
        // Gives what is left if more is asked for, and still succeeds; only a read that gets
        // nothing fails. With 20 bytes held, a read of 30 gets 20 and the next one gets the fault.
        const ULONG given = std::min<std::size_t>(size, m_Bytes.size() - m_nRead);
        std::copy_n(m_Bytes.begin() + m_nRead, given, static_cast<std::uint8_t*>(data));
        m_nRead += given;
        *done = given;
        return given > 0 ? S_OK : STG_E_READFAULT;
    }
    // From here on every call is refused; only Read can succeed.
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_WRITEFAULT; }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    Bytes m_Bytes;
    // How much has been given out; it does not pass the size of m_Bytes.
    std::size_t m_nRead = 0;
};

// What the container's side can break: a stream that fails, a stream or storage that cannot be written, a
// stream that the container keeps open.
TEST(Persistence, ContainersThatFailAreAnsweredWithTheirFailure)
{
    const TempFolder folder;
    const std::string path = folder / "broken.stg";
    const Bytes saved = SavedProperties();
    const auto control = NewControl();
    const auto persist = com_query<IPersistStorage>(control.Get());
    Put(control.Get(), L"clrWavForm", kBefore);
    // Both halves matter: a failed call may neither touch the colour nor make the control look
    // saved.
    auto unchanged = [&] {
        return Get(control.Get(), L"clrWavForm") == kBefore && persist->IsDirty() == S_OK;
    };

    // The first 20 bytes hold the version and the whole of clrWavForm, so the fault comes after a
    // usable value has been read. Data that merely ends there would load with defaults; a fault
    // must discard what was read.
    const auto breaking = make_com<BreakingStream>(saved, 20);
    EXPECT_EQ(com_query<IPersistStream>(control.Get())->Load(breaking.Get()), STG_E_READFAULT);
    EXPECT_TRUE(unchanged());
    {
        const auto storage = NewDocfile(path);
        com_ptr<IStream> held;
        ASSERT_EQ(storage->CreateStream(L"Properties", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                        0, held.GetAddressOf()),
                  S_OK);
        // The properties are valid, so the refusal below can come only from the stream being held
        // open. They also give the read-only part of the test a stream to open.
        held->Write(saved.data(), saved.size(), nullptr);
        EXPECT_EQ(persist->Load(storage.Get()), STG_E_ACCESSDENIED);
        EXPECT_TRUE(unchanged());
        // Let go before the block ends, so that nothing keeps the file from being opened again.
        held.Reset();
        storage->Commit(STGC_DEFAULT);
    }

    // Denies writing to others, so it opens only if the failed load has left the control without a
    // hold on the storage.
    com_ptr<IStorage> readOnly;
    ASSERT_EQ(StgOpenStorage(ansi_to_wide(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                             0, readOnly.GetAddressOf()),
              S_OK);
    com_ptr<IStream> stream;
    ASSERT_EQ(readOnly->OpenStream(L"Properties", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.GetAddressOf()),
              S_OK);
    EXPECT_EQ(com_query<IPersistStream>(control.Get())->Save(stream.Get(), TRUE), STG_E_ACCESSDENIED);
    // An exclusive stream left open here would stand in the way of the save below, which should
    // fail for being read-only.
    stream.Reset();
    ASSERT_EQ(persist->InitNew(readOnly.Get()), S_OK);
    // Restores the colour and the dirty state that unchanged() looks for, whatever InitNew has
    // made of them.
    Put(control.Get(), L"clrWavForm", kBefore);
    EXPECT_EQ(persist->Save(readOnly.Get(), TRUE), STG_E_ACCESSDENIED);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK) << "a failed save is ended all the same";
}

} // namespace
