#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace tessra {

class SidebarFooter;
class SidebarRow;
class TessraText;
struct WindowHooks;

/// The sidebar column: the fixed rows (home; market and manager; account), one row per
/// navigation entry, and the footer with the versions and the program-update button.
/// Rows write the model's selection; everything shown is read from the model again on
/// each of its changes.
class SidebarView final : public QWidget {
    Q_OBJECT

public:
    SidebarView(TessraAppModel& model, const WindowHooks& hooks, QWidget* parent = nullptr);

    /// The row of a fixed page (home, market, manager, account); null for tool.
    [[nodiscard]] SidebarRow* fixedRow(TessraAppModel::Selection::Page page) const;
    /// The tool rows, in the order shown.
    [[nodiscard]] std::vector<SidebarRow*> toolRows() const;
    [[nodiscard]] SidebarFooter* footer() const noexcept { return m_footer; }
    /// Reads the program-update state again (the hooks' state has no signal of its own).
    void updateStateChanged();

signals:
    /// The footer changed the program-update state through the hooks.
    void updateStateTouched();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] SidebarRow* addFixedRow(QVBoxLayout* list, TessraAppModel::Selection::Page page, const char* name,
                                          const QString& title, const char* symbol);
    [[nodiscard]] TessraText* addSectionHeader(QVBoxLayout* list, const char* key);
    void rebuildToolRows();
    void showSelection();
    void showBadges();
    void showAccount();
    void showIcons();
    void footerClicked();

    TessraAppModel& m_model;
    const WindowHooks& m_hooks;
    std::map<TessraAppModel::Selection::Page, SidebarRow*> m_fixedRows;
    QVBoxLayout* m_toolList = nullptr;
    TessraText* m_toolsEmpty = nullptr;
    std::vector<std::pair<std::string, SidebarRow*>> m_toolRows;
    SidebarFooter* m_footer = nullptr;
};

} // namespace tessra
