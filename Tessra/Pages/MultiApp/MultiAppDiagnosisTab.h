#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tessra {

class MultiAppView;
struct MultiAppInspection;

/// The diagnosis tab of the multi-app page: the report of the diagnosed application
/// (grade, engine, risk, checks, warnings and isolation preview) with the way to create
/// an instance of it, or an empty state before any diagnosis. It draws only the page's
/// inspection; the page runs the diagnosis.
class MultiAppDiagnosisTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppDiagnosisTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    void refresh();
    [[nodiscard]] QWidget* makeReport(const MultiAppInspection& inspection);
    [[nodiscard]] QWidget* makeHeader(const MultiAppInspection& inspection, QWidget* parent);
    [[nodiscard]] QWidget* makeChecks(const MultiAppInspection& inspection, QWidget* parent) const;
    [[nodiscard]] QWidget* makeWarnings(const MultiAppInspection& inspection, QWidget* parent) const;
    [[nodiscard]] QWidget* makeIsolation(const MultiAppInspection& inspection, QWidget* parent) const;

    MultiAppView& m_page;
    QVBoxLayout* const m_column;
};

} // namespace tessra
