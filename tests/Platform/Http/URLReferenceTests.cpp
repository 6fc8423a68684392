#include "Platform/Http/URLReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra {
namespace {

struct Resolution {
    std::string reference;
    std::string expected;
};

// The examples of RFC 3986, sections 5.4.1 and 5.4.2, against its base.
TEST(URLReference, ResolvesTheStandardExamples)
{
    const std::string base = "http://a/b/c/d;p?q";
    const std::vector<Resolution> cases = {
        {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"}, {"//g", "http://g"}, {"?y", "http://a/b/c/d;p?y"}, {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"}, {"g;x", "http://a/b/c/g;x"}, {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"}, {".", "http://a/b/c/"}, {"./", "http://a/b/c/"}, {"..", "http://a/b/"},
        {"../", "http://a/b/"}, {"../g", "http://a/b/g"}, {"../..", "http://a/"}, {"../../", "http://a/"},
        {"../../g", "http://a/g"}, {"../../../g", "http://a/g"}, {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"}, {"/../g", "http://a/g"}, {"g.", "http://a/b/c/g."}, {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."}, {"..g", "http://a/b/c/..g"}, {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"}, {"g/./h", "http://a/b/c/g/h"}, {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, {"g;x=1/../y", "http://a/b/c/y"}, {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"}, {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(resolveURL(base, reference), expected) << reference;
}

TEST(URLReference, APathThatStartsWithTwoSlashesNeverBecomesAHost)
{
    const std::vector<std::pair<std::string, Resolution>> cases = {
        {"s:/a", {"/.//evil.example/x", "s:/.//evil.example/x"}},
        {"s:/a", {"..//evil.example/x", "s:/.//evil.example/x"}},
        {"s:/a/b", {"./..//evil.example", "s:/.//evil.example"}},
        {"s:a", {"/.//evil.example", "s:/.//evil.example"}},
        {"s:/a", {"s:/.//evil.example/x", "s:/.//evil.example/x"}},
        {"http://a/b", {"/.//evil.example/x", "http://a//evil.example/x"}},
    };
    for (const auto& [base, resolution] : cases) {
        SCOPED_TRACE(base + " + " + resolution.reference);
        const auto resolved = resolveURL(base, resolution.reference);
        ASSERT_EQ(resolved, resolution.expected);
        const auto readBack = URLReference::parse(*resolved);
        ASSERT_TRUE(readBack.has_value());
        EXPECT_EQ(readBack->authority, URLReference::parse(base)->authority);
        EXPECT_EQ(readBack->hostAndPort().find("evil"), std::string::npos);
    }
}

TEST(URLReference, WebAddressesAreAbsoluteHttpWithAHost)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://a", true}, {"HTTPS://Tessra.cn:8443/api?x=1", true}, {"http://u:p@a:80", true},
        {"http://[::1]", true}, {"http://[::1]:8080/x", true}, {"http://a:", true},
        {"foo", false}, {"/v1", false}, {"//a/b", false}, {"http:/a", false}, {"http://", false},
        {"http://:80", false}, {"http://u@", false}, {"http://[::1", false}, {"http://[]", false},
        {"http://[::1]x", false}, {"http://a:80x", false}, {"http://a]:80", false}, {"ftp://a", false},
        {"file:///etc", false},
    };
    for (const auto& [text, expected] : cases) {
        const auto reference = URLReference::parse(text);
        EXPECT_EQ(reference && reference->isWebAddress(), expected) << text;
    }
}

TEST(URLReference, KeepsPercentEscapesAndReplacesTheBasePath)
{
    const std::vector<std::pair<std::string, Resolution>> cases = {
        {"https://api.example.cn/api", {"/v1/plugins/a%2Eb/versions/1%2E2%2E0/download-token",
                                        "https://api.example.cn/v1/plugins/a%2Eb/versions/1%2E2%2E0/download-token"}},
        {"https://api.example.cn/api/", {"/v1/me", "https://api.example.cn/v1/me"}},
        {"http://127.0.0.1:8080", {"/files/p.zip?sig=a%2Fb", "http://127.0.0.1:8080/files/p.zip?sig=a%2Fb"}},
        {"http://127.0.0.1:8080/x", {"files/%7Euser", "http://127.0.0.1:8080/files/%7Euser"}},
        // A full address is returned exactly as written.
        {"https://api.example.cn", {"https://cdn.example.cn/a/../p.zip", "https://cdn.example.cn/a/../p.zip"}},
    };
    for (const auto& [base, resolution] : cases)
        EXPECT_EQ(resolveURL(base, resolution.reference), resolution.expected) << resolution.reference;
}

TEST(URLReference, RefusesTextThatIsNoReference)
{
    for (const std::string text : {"a b", "/p\"q", "/<x>", "/a\\b", "/a^b", "/a`b", "/{x}", "/a|b", "/%zz",
                                   "/%4", "/%", "/\xE4\xB8\xAD", "/a\nb", "1http://x", "a#b#c", ":x"}) {
        EXPECT_FALSE(URLReference::parse(text)) << text;
        EXPECT_FALSE(resolveURL("https://api.example.cn", text)) << text;
    }
}

TEST(URLReference, NeedsAnAbsoluteBase)
{
    EXPECT_FALSE(resolveURL("/api", "/v1/me"));
    EXPECT_FALSE(resolveURL("not a url", "/v1/me"));
    EXPECT_FALSE(resolveURL("", "/v1/me"));
}

TEST(URLReference, SplitsComponentsAndTheHost)
{
    const auto reference = URLReference::parse("https://user:pw@example.cn:8443/a/b?c=d#e");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->scheme, "https");
    EXPECT_EQ(reference->authority, "user:pw@example.cn:8443");
    EXPECT_EQ(reference->path, "/a/b");
    EXPECT_EQ(reference->query, "c=d");
    EXPECT_EQ(reference->fragment, "e");
    EXPECT_EQ(reference->hostAndPort(), "example.cn:8443");
    EXPECT_EQ(reference->text(), "https://user:pw@example.cn:8443/a/b?c=d#e");

    const auto relative = URLReference::parse("files/p.zip?");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->isAbsolute());
    EXPECT_EQ(relative->query, "");
    EXPECT_EQ(relative->text(), "files/p.zip?");
}

} // namespace
} // namespace tessra
