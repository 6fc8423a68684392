/*
 * Turns the model's record of one plug-in into a page and keeps it current. Each installedChanged
 * signal runs refresh, which derives a Content and a Banners value from the record, compares them
 * with what m_shown says is on screen and rebuilds just the part that differs. Content has to be
 * built before banners, because building it creates the block the banners go into. Commands
 * started on the page go to the dispatcher's worker and come back through the main queue.
 */
#include "Tessra/Pages/Tool/ToolPage.h"

#include "InterfaceKit/TessraUICore/PerceivedErrorCard.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageRules.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Tool/BuiltinToolPages.h"
#include "Tessra/Pages/Tool/NativePluginPage.h"
#include "Tessra/Pages/Tool/ToolDisabledBanner.h"
#include "Tessra/Pages/Tool/ToolPlaceholder.h"
#include "Tessra/Pages/Tool/UISchemaView.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/CommandDispatcher.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/TessraServices.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

using PageRules::kToolPagePadding;
constexpr int kSpacing = 18;

// Folds both outcomes into one type: a CommandResult passes through as it is, failed or not, and a
// thrown exception becomes a failed result that carries its description.
CommandResult resultOf(CommandDispatcher::Outcome outcome)
{
    if (auto* result = std::get_if<CommandResult>(&outcome))
        return std::move(*result);
    return CommandResult::failure(describe(std::get<std::exception_ptr>(outcome)));
}

} // namespace

ToolPage::ToolPage(TessraAppModel* model, std::string pluginID, QWidget* parent)
    : QWidget(parent), m_model(model), m_pluginID(std::move(pluginID)), m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("toolPage"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    connect(model, &TessraAppModel::installedChanged, this, &ToolPage::refresh);
    refresh();
}

// Compares by value, so unrelated changes of the installed list cost no widgets. If a plug-in is
// merely switched off, its Content stays equal and Banners goes from disabled = false to true: the
// banner appears while the main view, with its scroll position and typed input, stays.
void ToolPage::refresh()
{
    m_installation = m_model ? m_model->installation(m_pluginID) : std::nullopt;
    if (!m_installation) {
        setWindowTitle(QString());
        // m_shown starts out as notInstalled, so on the first call it is the null m_content that
        // makes this state get built. Later calls without a record find it in place and build
        // nothing.
        if (m_shown.layout != Layout::notInstalled || !m_content)
            buildContent(Content{});
        return;
    }
    const QString title = QString::fromStdString(m_installation->name());
    setWindowTitle(title);
    const Content content = contentOf(*m_installation);
    // An empty optional differs from any value, so a first Content is built without a separate
    // check.
    if (m_shown.content != content)
        buildContent(content);
    // The toolbar is created with an empty title, so the title is set after the rebuild; setting
    // it on each refresh also picks up a changed name without rebuilding.
    if (m_toolbar)
        m_toolbar->setTitle(title);
    const Banners banners{!m_installation->enabled, m_installation->lastError};
    if (m_shown.banners != banners)
        buildBanners(banners);
}

// Chooses the layout in a fixed order: multi-app page, then native view, then the scrolling page.
// The caller must have found a record first, which also means that m_model is not null here. The
// runtime type is filled in before the choice, so a change of it rebuilds the page in each
// installed layout.
ToolPage::Content ToolPage::contentOf(const PluginInstallation& installation) const
{
    Content content;
    content.runtime = std::string(rawValue(installation.manifest.runtime.type));
    TessraServices* container = m_model->services().container();
    const BuiltinPluginDescriptor* descriptor = container ? container->builtins().descriptor(installation.id()) : nullptr;
    if (descriptor)
        content.builtinPage = descriptor->pageIdentifier;
    if (content.builtinPage == BuiltinToolPages::kMultiApp) {
        content.layout = Layout::multiApp;
        return content;
    }
    if (container && container->runtime().hasNativeView(installation.id())) {
        content.layout = Layout::native;
        return content;
    }
    content.layout = Layout::scroll;
    // A page identifier the table does not know is dropped, so the UI schema gets its turn. For
    // example, a built-in with an unknown identifier and a manifest with two UI pages ends with no
    // builtinPage and two schemaPages; with a known identifier schemaPages stays empty.
    if (content.builtinPage && !BuiltinToolPages::isTablePage(*content.builtinPage))
        content.builtinPage.reset();
    if (!content.builtinPage && installation.manifest.ui)
        content.schemaPages = installation.manifest.ui->pages;
    return content;
}

// Replaces the whole content widget. The toolbar, the banner block and the page inside are its
// children and go with it, which is why the pointers to them are cleared before anything new is
// made.
void ToolPage::buildContent(const Content& content)
{
    if (m_content) {
        m_root->removeWidget(m_content);
        delete m_content;
    }
    m_content = nullptr;
    m_toolbar = nullptr;
    m_bannerBlock = nullptr;
    // Banners are reset to none because the new block starts empty; refresh then sees a difference
    // and fills it, even if the banners themselves have not changed.
    m_shown = Shown{content.layout, content, std::nullopt};

    if (content.layout == Layout::notInstalled) {
        m_content = makeNotInstalled();
        m_root->addWidget(m_content);
        return;
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the page below it, since the native page and the table pages are handed
    // m_toolbar when they are created.
    m_toolbar = new PageToolbar(QString(), m_content);
    column->addWidget(m_toolbar);
    if (content.layout == Layout::scroll) {
        column->addWidget(makeScroll(content, m_content), 1);
        m_root->addWidget(m_content);
        return;
    }
    // In these two layouts the banners stay fixed above the page and bring their own padding; the
    // page below takes the remaining height up to the edges.
    m_bannerBlock = new QWidget(m_content);
    m_bannerBlock->setObjectName(QStringLiteral("toolPage.banners"));
    auto* banners = new QVBoxLayout(m_bannerBlock);
    banners->setContentsMargins(kToolPagePadding, kToolPagePadding, kToolPagePadding, 0);
    banners->setSpacing(kSpacing);
    column->addWidget(m_bannerBlock);
    if (content.layout == Layout::multiApp) {
        column->addWidget(BuiltinToolPages::makeMultiAppPage(m_model, m_content), 1);
    } else {
        // The container can be dereferenced here because contentOf picks the native layout after
        // finding one, and refresh calls buildContent straight after it.
        TessraServices& container = *m_model->services().container();
        column->addWidget(new NativePluginPage(m_pluginID, container.paths().dataDirectory(m_pluginID),
                                               container.runtime(), m_toolbar, m_content),
                          1);
    }
    m_root->addWidget(m_content);
}

QWidget* ToolPage::makeNotInstalled()
{
    auto* view = new ContentUnavailableView(PageText::localized("tool.notInstalled.title"), QStringLiteral("puzzlepiece.extension"),
                                            PageText::localized("tool.notInstalled.description"), this);
    view->setObjectName(QStringLiteral("toolPage.notInstalled"));
    return view;
}

// Puts the banners and the page into one scrolled column, so they scroll together and share the
// column's padding. Sets m_bannerBlock as a side effect, which buildBanners relies on.
QWidget* ToolPage::makeScroll(const Content& content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("toolPage.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window's backdrop shows through, as under every other page.
    scroll->viewport()->setAutoFillBackground(false);
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("toolPage.stack"));
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(kToolPagePadding, kToolPagePadding, kToolPagePadding, kToolPagePadding);
    column->setSpacing(kSpacing);
    m_bannerBlock = new QWidget(stack);
    m_bannerBlock->setObjectName(QStringLiteral("toolPage.banners"));
    auto* banners = new QVBoxLayout(m_bannerBlock);
    banners->setContentsMargins(0, 0, 0, 0);
    banners->setSpacing(kSpacing);
    column->addWidget(m_bannerBlock);
    column->addWidget(makeTablePage(content, stack));
    column->addStretch(1);
    scroll->setWidget(stack);
    // Has to follow setWidget, which switches the widget's background filling on.
    stack->setAutoFillBackground(false);
    return scroll;
}

// Tries the built-in page, then the schema pages, then the placeholder. contentOf fills at most
// one of the first two, so the order here agrees with the choice made there.
QWidget* ToolPage::makeTablePage(const Content& content, QWidget* parent)
{
    if (content.builtinPage)
        return BuiltinToolPages::makePage(*content.builtinPage, m_model, m_toolbar, [this] { openStorageCleaner(); },
                                          parent);
    if (!content.schemaPages.empty()) {
        return new UISchemaView(content.schemaPages, m_pluginID,
                                [this](const std::string& commandID, std::vector<std::string> arguments,
                                       std::function<void(CommandResult)> done) {
                                    runCommand(commandID, std::move(arguments), std::move(done));
                                },
                                parent);
    }
    return new ToolPlaceholder(QString::fromStdString(content.runtime), parent);
}

// Empties the block and fills it again, the disabled banner above the error card. Both builders of
// the block give it a QVBoxLayout, which the static_cast depends on.
void ToolPage::buildBanners(const Banners& banners)
{
    m_shown.banners = banners;
    if (!m_bannerBlock)
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_bannerBlock->layout());
    // takeAt hands over the layout item, and the item does not own its widget, so the two are
    // deleted separately.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (banners.disabled) {
        auto* banner = new ToolDisabledBanner(m_bannerBlock);
        connect(banner, &ToolDisabledBanner::enableRequested, this, [this] {
            // The record is read at the time of the click, so the model gets the one from the
            // latest refresh rather than a copy from when the banner was built.
            if (m_model && m_installation)
                m_model->setEnabled(*m_installation, true);
        });
        layout->addWidget(banner);
    }
    if (banners.lastError) {
        auto* card = new PerceivedErrorCard(QString::fromStdString(*banners.lastError), m_bannerBlock);
        connect(card, &PerceivedErrorCard::showLogsRequested, this, [this] {
            if (m_model && m_installation)
                m_model->setLogPlugin(*m_installation);
        });
        layout->addWidget(card);
    }
    // A hidden block takes no room in the layout, so neither its padding nor the column spacing of
    // 18 leaves a gap when there is nothing to report.
    m_bannerBlock->setVisible(banners.disabled || banners.lastError);
}

void ToolPage::runCommand(const std::string& commandID, std::vector<std::string> arguments,
                          std::function<void(CommandResult)> done) const
{
    TessraServices* container = m_model ? m_model->services().container() : nullptr;
    if (!container) {
        // Here done is called before runCommand returns, unlike on the path below, so callers must
        // be ready for the result before they call.
        done(CommandResult::failure(TessraError::runtimeUnavailable("宿主未配置命令调度").what()));
        return;
    }
    // The completion arrives once, on a worker; the page changes only on the main thread.
    container->dispatcher().executeAsync(
        CommandInvocation{m_pluginID, commandID, std::move(arguments)},
        [done = std::move(done)](CommandDispatcher::Outcome outcome) mutable {
            // The page is not captured, so a result can arrive after the page is gone; the
            // callback has to check its own target. Both lambdas are mutable so that the callback
            // and the outcome can be moved on.
            MainQueue::current()->post([done = std::move(done), outcome = std::move(outcome)]() mutable {
                done(resultOf(std::move(outcome)));
            });
        });
}

void ToolPage::openStorageCleaner() const
{
    if (m_model)
        m_model->setSelection(TessraAppModel::Selection::tool(std::string(StorageCleanerPlugin::pluginID)));
}

} // namespace tessra
