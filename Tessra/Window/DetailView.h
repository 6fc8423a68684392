#pragma once

#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Window/WindowPages.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tessra {

class TessraAuroraBackdrop;
class TessraToastOverlay;

/// The detail column: the page of the model's selection, filling the column over the
/// backdrop, with the model's toasts at the top edge over every page. A change of the
/// selection builds the page anew, so a tool page never keeps the state of another.
class DetailView final : public QWidget {
    Q_OBJECT

public:
    DetailView(TessraAppModel& model, const WindowPages& pages, QWidget* parent = nullptr);

    /// The page shown now.
    [[nodiscard]] QWidget* page() const { return m_page; }

signals:
    /// A new page is shown.
    void pageChanged(QWidget* page);

private:
    void showSelection();
    [[nodiscard]] QWidget* makePage() const;

    TessraAppModel& m_model;
    const WindowPages& m_pages;
    TessraAuroraBackdrop* const m_backdrop;
    QVBoxLayout* const m_column;
    TessraToastOverlay* const m_toasts;
    QPointer<QWidget> m_page;
};

} // namespace tessra
