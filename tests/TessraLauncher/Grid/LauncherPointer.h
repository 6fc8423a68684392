#pragma once

// The real pointer of a launcher window test's private X server, moved and clicked with
// xdotool; each step lets the events it caused arrive.

#include <QApplication>
#include <QCursor>
#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tessra::test {

inline void pointer(const std::string& arguments)
{
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    QApplication::processEvents();
    QTest::qWait(30);
    QApplication::processEvents();
}

/// Moves the pointer (xdotool's --sync would wait for ever for a move to where it already is).
inline void moveTo(QPoint point)
{
    if (QCursor::pos() != point)
        pointer("mousemove --sync " + std::to_string(point.x()) + " " + std::to_string(point.y()));
}

} // namespace tessra::test
