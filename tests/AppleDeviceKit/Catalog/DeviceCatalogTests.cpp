#include "AppleDeviceKit/DeviceCatalog.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace tessra {
namespace {

constexpr const char* kTwoDevices = R"json({
  "schemaVersion": 1,
  "devices": {
    "Mac15,3": {"name": "MacBook Pro (14 英寸, M3)", "generation": "2023", "category": "laptop", "artwork": "mbp14.png"},
    "Mac14,2": {"name": "MacBook Air (M2)"}
  }
})json";

TEST(DeviceCatalog, LooksUpExactlyTheModelIdentifier)
{
    const DeviceCatalog catalog(kTwoDevices);
    ASSERT_EQ(catalog.size(), 2u);

    const auto pro = catalog.lookup("Mac15,3");
    ASSERT_TRUE(pro);
    EXPECT_EQ(*pro, (DeviceEntry{"MacBook Pro (14 英寸, M3)", "2023", "laptop", "mbp14.png"}));
    EXPECT_EQ(catalog.lookup("Mac14,2"), (DeviceEntry{"MacBook Air (M2)", std::nullopt, std::nullopt, std::nullopt}));

    for (const char* other : {"mac15,3", "Mac15,3 ", "Mac15", ""})
        EXPECT_FALSE(catalog.lookup(other)) << other;
}

TEST(DeviceCatalog, ADocumentThatDoesNotDecodeGivesAnEmptyCatalogue)
{
    const char* documents[] = {
        "",
        "not json",
        R"json({"schemaVersion": 1, "devices": {"Mac15,3": {"name": "Pro"}})json",  // truncated
        R"json({"devices": {"Mac15,3": {"name": "Pro"}}})json",                       // no schema version
        R"json({"schemaVersion": 2, "devices": {"Mac15,3": {"name": "Pro"}}})json",   // a format we do not know
        R"json({"schemaVersion": 1})json",
        R"json({"schemaVersion": 1, "devices": []})json",
        R"json({"schemaVersion": 1, "devices": {"Mac15,3": {"generation": "2023"}}})json",     // entry without name
        R"json({"schemaVersion": 1, "devices": {"Mac15,3": {"name": "Pro", "artwork": 7}}})json",
        R"json([1, 2])json",
    };
    for (const char* document : documents) {
        const DeviceCatalog catalog(document);
        EXPECT_EQ(catalog.size(), 0u) << document;
        EXPECT_FALSE(catalog.lookup("Mac15,3")) << document;
    }
}

TEST(DeviceCatalog, TheShippedCatalogueIsAValidDocument)
{
    // An undecodable file would also give an empty catalogue: check the file itself,
    // so that an entry added to it reaches the page.
    const auto shipped = std::filesystem::path(TESSRA_TEST_FIXTURES) / "../../AppleDeviceKit/devices.json";
    const Json document = JSONCoding::parse(test::readFile(shipped));
    EXPECT_EQ(document.at("schemaVersion"), 1);
    ASSERT_TRUE(document.at("devices").is_object());
    EXPECT_EQ(DeviceCatalog::shared().size(), document.at("devices").size());
    EXPECT_EQ(&DeviceCatalog::shared(), &DeviceCatalog::shared());
}

TEST(DeviceCatalog, ArtworkIsAnExistingFileOfTheBundlesArtworkFolder)
{
    const test::TemporaryDirectory root;
    const auto bundle = root / "Tessra.app";
    const auto artwork = bundle / "Contents/Resources/DeviceArtwork";
    test::writeFile(artwork / "mbp14.png", "png");
    std::filesystem::create_directories(artwork / "folder.png");
    test::writeFile(root / "outside.png", "png");

    const auto entry = [](std::optional<std::string> name) {
        return DeviceEntry{"Pro", std::nullopt, std::nullopt, std::move(name)};
    };
    EXPECT_EQ(DeviceCatalog::artworkFile(entry("mbp14.png"), bundle), artwork / "mbp14.png");
    const char* refused[] = {"missing.png", "folder.png", "../../../../outside.png", "..", "", "a/b.png"};
    for (const char* name : refused)
        EXPECT_FALSE(DeviceCatalog::artworkFile(entry(name), bundle)) << name;
    EXPECT_FALSE(DeviceCatalog::artworkFile(entry(std::nullopt), bundle));
    // A test program lies outside any bundle: no picture at all.
    EXPECT_FALSE(DeviceCatalog::artworkFile(entry("mbp14.png")));
}

} // namespace
} // namespace tessra
