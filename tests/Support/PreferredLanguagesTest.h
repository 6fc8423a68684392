#pragma once

#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tessra::test {

/// A test that makes `languages` (LANGUAGE's form) the user's preferred list; the
/// language variables are saved at the start and put back after the test.
class PreferredLanguagesTest : public testing::Test {
protected:
    static void prefer(const char* languages) { ::setenv("LANGUAGE", languages, 1); }

private:
    ScopedEnvironmentVariable m_language{"LANGUAGE", std::nullopt};
    ScopedEnvironmentVariable m_lcAll{"LC_ALL", std::nullopt};
    ScopedEnvironmentVariable m_lcMessages{"LC_MESSAGES", std::nullopt};
    ScopedEnvironmentVariable m_lang{"LANG", std::nullopt};
};

} // namespace tessra::test
