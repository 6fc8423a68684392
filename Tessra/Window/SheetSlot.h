#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tessra {

/// One of the window's model-driven sheets. The model member behind it is read as the
/// identity of its request (a plug-in id, a request's UUID; none while no sheet is
/// asked for). `sync()`, called on every change of the member, presents a sheet for a
/// new identity, replacing the one shown, and closes the sheet when the member is
/// cleared. Closing a sheet in any way clears the member, but only while the member
/// still holds that sheet's request: an older sheet that closes late never clears a
/// newer request. Main thread only.
class SheetSlot final : public QObject {
    Q_OBJECT

public:
    /// The identity of the member's request now; none when the member is empty.
    using Identity = std::function<std::optional<std::string>()>;
    /// Builds the sheet for the member's request now, as a child of `window`.
    using MakeSheet = std::function<QDialog*(QWidget* window)>;
    /// Writes nil (false) back into the member.
    using Clear = std::function<void()>;

    SheetSlot(QWidget* window, Identity identity, MakeSheet makeSheet, Clear clear);
    ~SheetSlot() override;

    void sync();

    /// The sheet shown now; null while none is.
    [[nodiscard]] QDialog* sheet() const { return m_sheet; }
    /// The identity of the request the shown sheet belongs to.
    [[nodiscard]] const std::optional<std::string>& shownIdentity() const noexcept { return m_shown; }

signals:
    /// A sheet was presented (a new one, also when it replaced another).
    void presented(QDialog* sheet);

private:
    void closeShown();
    void sheetClosed(const std::string& identity);

    QWidget* const m_window;
    const Identity m_identity;
    const MakeSheet m_makeSheet;
    const Clear m_clear;
    QPointer<QDialog> m_sheet;
    std::optional<std::string> m_shown;
};

} // namespace tessra
