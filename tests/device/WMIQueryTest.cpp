#include "device/WMIQuery.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kSoundDevices[] = L"SELECT * FROM Win32_SoundDevice";

bool ComIsInitialized()
{
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier));
}

void ExpectDeviceNames(CWMIQuery& query)
{
    std::vector<std::string> names;
    EXPECT_EQ(query.Initialize(), S_OK);
    EXPECT_EQ(query.Query(kSoundDevices), S_OK);
    query.EnumStringInfo(L"name", names);
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names[0], "");
}

TEST(WMIQuery, NamesTheSoundDevicesAndLeavesTheHostsComAsItWas)
{
    CWMIQuery query;
    ExpectDeviceNames(query);
    EXPECT_FALSE(ComIsInitialized());

    for (const DWORD apartment : {COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED}) {
        ASSERT_EQ(CoInitializeEx(nullptr, apartment), S_OK);
        ExpectDeviceNames(query);
        EXPECT_TRUE(ComIsInitialized());
        CoUninitialize();
        EXPECT_FALSE(ComIsInitialized());
    }
}

TEST(WMIQuery, AValueOfAnotherTypeEndsTheQuery)
{
    CWMIQuery query;
    EXPECT_EQ(query.Query(kSoundDevices), S_FALSE);

    std::vector<int> numbers;
    query.Initialize();
    query.Query(kSoundDevices);
    EXPECT_EQ(query.EnumInt32Info(L"name", numbers), S_FALSE);
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(ComIsInitialized());

    query.Initialize();
    query.Query(kSoundDevices);
    query.EnumInt32Info(L"StatusInfo", numbers);
    EXPECT_FALSE(numbers.empty());
}

} // namespace
