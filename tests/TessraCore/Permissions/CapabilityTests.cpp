#include "TessraCore/Package/Capability.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tessra {
namespace {

TEST(Capability, ReadsOnlyExactIdentifiers)
{
    EXPECT_EQ(fromRawValue<Capability>("system.info.read"), Capability::systemInfoRead);
    EXPECT_EQ(fromRawValue<Capability>("applications.modify-copy"), Capability::applicationsModifyCopy);
    for (const char* id : {"SYSTEM.INFO.READ", "system.info.read ", "system.info", "", "hosts.-write"})
        EXPECT_FALSE(fromRawValue<Capability>(id)) << id;
}

TEST(Capability, SixteenDistinctCasesWithTheirRisks)
{
    const auto cases = allCases<Capability>();
    ASSERT_EQ(cases.size(), 16u);
    EXPECT_EQ(cases.front(), Capability::systemInfoRead);
    EXPECT_EQ(cases.back(), Capability::systemActions);

    std::set<std::string_view> ids;
    std::map<PermissionRisk, int> perRisk;
    for (const Capability capability : cases) {
        ids.insert(rawValue(capability));
        ++perRisk[risk(capability)];
        EXPECT_EQ(fromRawValue<Capability>(rawValue(capability)), capability);
    }
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(perRisk[PermissionRisk::low], 4);
    EXPECT_EQ(perRisk[PermissionRisk::medium], 6);
    EXPECT_EQ(perRisk[PermissionRisk::high], 6);

    EXPECT_EQ(risk(Capability::hostsWrite), PermissionRisk::high);
    EXPECT_EQ(risk(Capability::clipboardWrite), PermissionRisk::low);
    EXPECT_EQ(risk(Capability::processExecute), PermissionRisk::medium);
}

TEST(Capability, DisplayNameInTheProgramsOwnLanguageIsTheBuiltInName)
{
    EXPECT_EQ(displayName(Capability::hostsWrite), "修改 Hosts");
    EXPECT_EQ(localizedName(Capability::systemInfoRead), "读取系统信息");
    for (const Capability capability : allCases<Capability>())
        EXPECT_EQ(displayName(capability), localizedName(capability)) << rawValue(capability);
}

} // namespace
} // namespace tessra
