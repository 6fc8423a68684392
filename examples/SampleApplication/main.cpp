// A small application for trying the multi-app manager: a window that lists the arguments
// it was started with, so two started instances show two windows with their own profile
// arguments.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tessra Sample"));
    auto* column = new QVBoxLayout(&window);
    auto* title = new QLabel(QStringLiteral("Tessra Sample — arguments:"), &window);
    column->addWidget(title);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    auto* list = new QLabel(arguments.isEmpty() ? QStringLiteral("(none)") : arguments.join(QLatin1Char('\n')), &window);
    // Arguments are shown as they came, never as markup.
    list->setTextFormat(Qt::PlainText);
    list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(list);
    window.resize(420, 200);
    window.show();
    return QApplication::exec();
}
