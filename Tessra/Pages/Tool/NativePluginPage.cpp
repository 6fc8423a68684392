/*
 * Hosts a plug-in's own view and places its search field and toolbar items in the page toolbar.
 * The main view is made in the constructor, while the toolbar items wait until the page is first
 * shown and are loaded once. Objects from the runtime pass through PluginViewAdoption into a
 * unique_ptr and then to a Qt parent. A main view that cannot be made is replaced by a message.
 */
#include "Tessra/Pages/Tool/NativePluginPage.h"

#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "Platform/Qt/PluginViewAdoption.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Host/PluginRuntimeManager.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarSpacing = 8;
constexpr int kSearchWidth = 200;
// A size hint of 500 by 30 is cut to 320 by 30; smaller hints stay as they are.
constexpr QSize kMaximumToolbarItemSize(320, 36);

} // namespace

// The item row's layout is built on the row inside the initialiser list. Members initialise in
// declaration order, so m_itemRow has to stay declared before m_items. The row joins the toolbar
// empty, which holds its place ahead of the search field until the items arrive.
NativePluginPage::NativePluginPage(std::string pluginID, std::filesystem::path dataDir, PluginRuntimeManager& runtime,
                                   PageToolbar* toolbar, QWidget* parent)
    : QWidget(parent), m_pluginID(std::move(pluginID)), m_dataDir(std::move(dataDir)), m_runtime(runtime),
      m_itemRow(new QWidget), m_items(new QHBoxLayout(m_itemRow))
{
    setObjectName(QStringLiteral("nativePluginPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    m_itemRow->setObjectName(QStringLiteral("nativePluginPage.toolbarItems"));
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(kToolbarSpacing);
    toolbar->addTrailing(m_itemRow);
    if (m_runtime.pluginSupportsSearch(m_pluginID)) {
        m_search = new TessraGlassTextField(QString::fromStdString(L10n::string("action.search")), toolbar);
        m_search->setObjectName(QStringLiteral("nativePluginPage.search"));
        m_search->setFixedWidth(kSearchWidth);
        toolbar->addTrailing(m_search);
        // Every change goes to the plug-in at once; the empty text it starts with is not sent.
        connect(m_search, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_runtime.setPluginSearch(m_pluginID, text.toStdString()); });
    }
    column->addWidget(makeMainView(), 1);
}

QWidget* NativePluginPage::makeMainView()
{
    // Catches everything, not just std::exception, so a view that fails to be made still leaves
    // the column with a widget to show.
    try {
        std::unique_ptr<QWidget> view =
            PluginViewAdoption::adopt(m_runtime.makePluginViewController(m_pluginID, m_dataDir), m_pluginID);
        if (!view)
            return fallback(QStringLiteral("插件没有导出 tessra_plugin_make_view"));
        // Parented before the release, so the widget has an owner at every moment.
        view->setParent(this);
        return view.release();
    } catch (...) {
        return fallback(QString::fromStdString(describeForWindow(std::current_exception())));
    }
}

QWidget* NativePluginPage::fallback(const QString& description)
{
    auto* view = new ContentUnavailableView(QStringLiteral("插件界面不可用"), QStringLiteral("puzzlepiece.extension"),
                                            description, this);
    view->setObjectName(QStringLiteral("nativePluginPage.fallback"));
    return view;
}

void NativePluginPage::showEvent(QShowEvent* event)
{
    // The zero timer runs the load from the event loop, after this show event has been handled.
    // Two shows before it fires queue two calls, and the flag check in loadToolbar makes the
    // second do nothing.
    QWidget::showEvent(event);
    if (!m_toolbarLoaded)
        QTimer::singleShot(0, this, &NativePluginPage::loadToolbar);
}

void NativePluginPage::loadToolbar()
{
    if (m_toolbarLoaded)
        return;
    // Set first: the load runs once for this page even when it yields nothing.
    m_toolbarLoaded = true;
    const int count = std::min(m_runtime.pluginToolbarItemCount(m_pluginID, m_dataDir), kMaximumToolbarItems);
    // With no separate items, the plug-in is asked for one whole toolbar view instead.
    if (count <= 0) {
        try {
            addToolbarItem(m_runtime.makePluginToolbarViewController(m_pluginID, m_dataDir));
        } catch (const std::exception&) {
            // A toolbar that cannot be made is left out; the page works without it.
        }
        return;
    }
    for (int index = 0; index < count; ++index) {
        try {
            addToolbarItem(m_runtime.makePluginToolbarItemViewController(m_pluginID, m_dataDir, index));
        } catch (const std::exception&) {
            // A failing item leaves a gap; the others still show.
        }
    }
}

bool NativePluginPage::addToolbarItem(void* object)
{
    // A null result adds nothing, and the row stays as it was.
    std::unique_ptr<QWidget> item = PluginViewAdoption::adopt(object, m_pluginID);
    if (!item)
        return false;
    QWidget* widget = item.release();
    widget->setParent(m_itemRow);
    // Its fitting size, within what a toolbar row can hold: a plug-in cannot widen the window.
    widget->setFixedSize(widget->sizeHint().boundedTo(kMaximumToolbarItemSize));
    m_items->addWidget(widget);
    // Changing the parent hides a widget, so it is shown again here. The row owns it;
    // m_toolbarItems only keeps a pointer.
    widget->show();
    m_toolbarItems.push_back(widget);
    return true;
}

} // namespace tessra
