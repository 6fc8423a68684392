#pragma once

#include "tests/Support/Eventually.h"

#include <QCoreApplication>

namespace tessra::test {

/// The Qt application a test's event loop needs.
class CoreApplication final {
public:
    CoreApplication()
        : m_application(m_argc, m_argv)
    {
    }

private:
    int m_argc = 1;
    char m_name[6] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application;
};

/// Handles events until `condition` holds; false when it never did.
template <class Condition>
[[nodiscard]] bool eventuallyHandlingEvents(Condition condition)
{
    return eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

} // namespace tessra::test
