// The reference of ProgramStartBenchmark: a bare Qt Widgets program that shows a window of
// the main window's size and, when TESSRA_REPORT_FIRST_PAINT is set, prints "first paint"
// once its first paint has been flushed, as the main program does.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("first paint\n", stdout);
                std::fflush(stdout);
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1180, 760);
    FirstPaint probe;
    const char* report = std::getenv("TESSRA_REPORT_FIRST_PAINT");
    if (report != nullptr && *report != '\0')
        window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
