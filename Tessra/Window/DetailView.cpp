/*
 * Shows the page for the model's selection on a backdrop, with the toasts above it. Each
 * selectionChanged runs showSelection(), which has makePage() build a page, deletes the previous
 * one and emits pageChanged; coming back to a page thus builds it anew. The constructor makes the
 * first page itself, before anyone can connect to pageChanged, so that first signal goes unheard.
 */
#include "Tessra/Window/DetailView.h"

#include "InterfaceKit/TessraUI/TessraToastEdge.h"
#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUICore/TessraAuroraBackdrop.h"

#include <QVBoxLayout>

namespace tessra {

DetailView::DetailView(TessraAppModel& model, const WindowPages& pages, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_pages(pages),
      m_backdrop(new TessraAuroraBackdrop(this)),
      m_column(new QVBoxLayout(m_backdrop)),
      m_toasts(new TessraToastOverlay(&model.toasts(), m_backdrop, TessraToastEdge::top))
{
    setObjectName(QStringLiteral("detail"));
    m_backdrop->setObjectName(QStringLiteral("detailBackdrop"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_backdrop);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&m_model, &TessraAppModel::selectionChanged, this, &DetailView::showSelection);
    showSelection();
}

QWidget* DetailView::makePage() const
{
    using Page = TessraAppModel::Selection::Page;
    const TessraAppModel::Selection& selection = m_model.selection();
    // A page whose maker is not set gets a placeholder with its sidebar title key and symbol.
    const auto make = [this](const WindowPages::MakePage& page, const char* key, const char* symbol) {
        return page ? page(m_model) : WindowPages::placeholder(key, symbol);
    };
    switch (selection.page) {
    case Page::home:
        return make(m_pages.home, "sidebar.home", "house");
    case Page::market:
        return make(m_pages.market, "sidebar.market", "shippingbox");
    case Page::manager:
        return make(m_pages.manager, "sidebar.manager", "square.grid.2x2");
    case Page::account:
        return make(m_pages.account, "sidebar.account", "person.crop.circle");
    case Page::tool:
        // Tool pages are made below, as their maker also takes the plug-in id.
        break;
    }
    if (m_pages.tool)
        return m_pages.tool(m_model, selection.pluginID);
    return WindowPages::placeholders().tool(m_model, selection.pluginID);
}

void DetailView::showSelection()
{
    QWidget* page = makePage();
    if (m_page) {
        m_column->removeWidget(m_page);
        m_page->hide();
        // Deleted later, not at once, because the selection may have been changed by a widget of
        // this very page whose handler is still running. Hiding it keeps it out of sight until the
        // event loop deletes it.
        m_page->deleteLater();
    }
    m_page = page;
    page->setParent(m_backdrop);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column->addWidget(page);
    page->show();
    // The toast stays above the new page.
    if (auto* host = m_backdrop->findChild<QWidget*>(QStringLiteral("toastHost"), Qt::FindDirectChildrenOnly))
        host->raise();
    emit pageChanged(page);
}

} // namespace tessra
