/*
 * Keeps one window-modal dialog in step with a model value read through callbacks. `sync()`
 * compares the wanted identity with the shown one and replaces or closes the dialog. The dialog's
 * `finished` signal leads to `sheetClosed()`, which empties the slot and clears the model value if
 * it still names that dialog.
 */
#include "Tessra/Window/SheetSlot.h"

#include <QDialog>
#include <QWidget>

namespace tessra {

SheetSlot::SheetSlot(QWidget* window, Identity identity, MakeSheet makeSheet, Clear clear)
    : QObject(window),
      m_window(window),
      m_identity(std::move(identity)),
      m_makeSheet(std::move(makeSheet)),
      m_clear(std::move(clear))
{
}

SheetSlot::~SheetSlot()
{
    if (m_sheet) {
        // The window goes away: nothing is left to clear.
        m_sheet->disconnect(this);
        delete m_sheet.data();
    }
}

void SheetSlot::sync()
{
    const std::optional<std::string> wanted = m_identity();
    // Equal identities still lead to a new dialog when the old one was destroyed without
    // `finished`, as the QPointer is null then.
    if (wanted == m_shown && (m_sheet || !wanted))
        return;
    closeShown();
    if (!wanted)
        return;

    QDialog* sheet = m_makeSheet(m_window);
    if (sheet == nullptr)
        return;
    m_sheet = sheet;
    m_shown = wanted;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    const std::string identity = *wanted;
    connect(sheet, &QDialog::finished, this, [this, identity] { sheetClosed(identity); });
    sheet->open();
    emit presented(sheet);
}

void SheetSlot::closeShown()
{
    // Reset before `reject()`, which emits `finished` at once: `sheetClosed()` then finds no match
    // and leaves the slot alone.
    m_shown.reset();
    if (!m_sheet)
        return;
    QPointer<QDialog> replaced = m_sheet;
    m_sheet = nullptr;
    // Its closing compares identities, so it clears nothing that is newer.
    replaced->reject();
    if (replaced)
        replaced->deleteLater();
}

void SheetSlot::sheetClosed(const std::string& identity)
{
    if (m_shown == identity) {
        m_shown.reset();
        m_sheet = nullptr;
    }
    if (m_identity() == identity)
        m_clear();
}

} // namespace tessra
