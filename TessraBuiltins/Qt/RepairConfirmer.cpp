#include "TessraBuiltins/Qt/RepairConfirmer.h"

#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <memory>
#include <utility>

namespace tessra {
namespace {

void ask(const RepairPrompt& prompt, std::function<void(bool)> answer)
{
    QWidget* over = QApplication::activeWindow();
    // Owned by its window (or, without one, by its own close), deleted when it closes.
    auto* box = new QMessageBox(over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QString::fromStdString(prompt.title));
    box->setText(QString::fromStdString(prompt.title));
    box->setInformativeText(QString::fromStdString(prompt.message));
    // The application's name and the message come from outside: never markup.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QPushButton* confirm = box->addButton(QString::fromStdString(prompt.confirmButton), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QString::fromStdString(prompt.cancelButton), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);

    auto pending = std::make_shared<std::function<void(bool)>>(std::move(answer));
    const auto reply = [pending](bool confirmed) {
        if (auto once = std::exchange(*pending, {}))
            once(confirmed);
    };
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, reply](int) { reply(box->clickedButton() == confirm); });
    QObject::connect(box, &QObject::destroyed, [reply] { reply(false); });
    if (over != nullptr) {
        box->open();
        return;
    }
    // `open` would make it window-modal to no window, blocking nothing.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

} // namespace

void RepairConfirmer::install()
{
    SecurityFixLaunch::setConfirmer(ask);
}

} // namespace tessra
