#include "Tessra/Pages/StorageCleaner/StorageCleanerPage.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/Qt/RunBounded.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/ElidedLabel.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/StorageCleaner/CleanerConfirmDialog.h"
#include "Tessra/Pages/StorageCleaner/LargeFilesSheet.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerText.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/RawValue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarButtonSize = 28;
constexpr const char* kUserCacheKey = "cache.user";

QString joinedPaths(const CleanerTarget& target)
{
    QStringList paths;
    for (const std::string& path : target.displayPaths())
        paths.push_back(QString::fromStdString(path));
    return paths.join(QStringLiteral("  "));
}

} // namespace

StorageCleanerPage::StorageCleanerPage(TessraAppModel* model, PageToolbar* toolbar, StorageCleanerCalls calls,
                                       QWidget* parent)
    : QWidget(parent), m_toasts(model != nullptr ? &model->toasts() : nullptr), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("toolPage.builtin.storageCleaner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    addToolbarButtons(*toolbar);

    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(2, 0, 2, 0);
    summary->setSpacing(8);
    m_summary = new TessraText(QString(), this);
    m_summary->setObjectName(QStringLiteral("storageCleaner.summary"));
    m_summary->setTextFont(TessraFonts::callout());
    m_summary->setTone(TessraTextTone::secondary);
    summary->addWidget(m_summary);
    m_spinner = new TessraProgressSpinner(14, this);
    m_spinner->setObjectName(QStringLiteral("storageCleaner.spinner"));
    summary->addWidget(m_spinner);
    summary->addStretch(1);
    column->addLayout(summary);

    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cardColumn);

    m_cleanCacheDialog = new CleanerConfirmDialog(
        StorageCleanerText::string("confirm.cleanCache.title"),
        StorageCleanerText::format("confirm.cleanCache.message", {StorageCleanerText::string("confirm.cleanCache.word").toStdString()}),
        StorageCleanerText::string("action.cleanSelected"), StorageCleanerText::string("confirm.cleanCache.word"), this);
    m_cleanCacheDialog->setObjectName(QStringLiteral("cleanCacheDialog"));
    connect(m_cleanCacheDialog, &QDialog::accepted, this, &StorageCleanerPage::confirmCacheClean);
    m_emptyTrashDialog = new CleanerConfirmDialog(StorageCleanerText::string("confirm.emptyTrash.title"),
                                                  StorageCleanerText::string("confirm.emptyTrash.message"),
                                                  StorageCleanerText::string("action.emptyTrash"), QString(), this);
    m_emptyTrashDialog->setObjectName(QStringLiteral("emptyTrashDialog"));
    connect(m_emptyTrashDialog, &QDialog::accepted, this, &StorageCleanerPage::runEmptyTrash);

    buildCards();
    refreshState();
}

void StorageCleanerPage::addToolbarButtons(PageToolbar& toolbar)
{
    const auto add = [&](const char* symbol, const char* helpKey, const char* name) {
        auto* button = new TessraGlassIconButton(QString::fromLatin1(symbol), StorageCleanerText::string(helpKey),
                                                 kToolbarButtonSize, &toolbar);
        button->setObjectName(QString::fromLatin1(name));
        toolbar.addTrailing(button);
        return button;
    };
    m_scanButton = add("arrow.clockwise", "action.scan", "storageCleaner.scan");
    connect(m_scanButton, &QAbstractButton::clicked, this, &StorageCleanerPage::scanSizes);
    m_largeFilesButton = add("doc.text.magnifyingglass", "action.largeFiles", "storageCleaner.largeFiles");
    connect(m_largeFilesButton, &QAbstractButton::clicked, this, &StorageCleanerPage::findLargeFiles);
    QAbstractButton* storage = add("internaldrive", "action.openStorage", "storageCleaner.openStorage");
    connect(storage, &QAbstractButton::clicked, this, [this] { m_calls.openStorageSettings(); });
    m_emptyTrashButton = add("trash", "action.emptyTrash", "storageCleaner.emptyTrash");
    connect(m_emptyTrashButton, &QAbstractButton::clicked, this, &StorageCleanerPage::askEmptyTrash);
    m_cleanButton = add("eraser", "action.cleanSelected", "storageCleaner.clean");
    connect(m_cleanButton, &QAbstractButton::clicked, this, &StorageCleanerPage::cleanSelected);
}

void StorageCleanerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown by the program (a page visit), not by the window system (un-minimising).
    if (!event->spontaneous())
        reloadTargets();
}

void StorageCleanerPage::reloadTargets()
{
    m_targets.clear();
    for (const CleanerTarget::Kind kind : allCases<CleanerTarget::Kind>()) {
        std::vector<CleanerTarget> ofKind = m_calls.targets(kind);
        m_targets.insert(m_targets.end(), ofKind.begin(), ofKind.end());
    }
    m_selected.clear();
    for (const CleanerTarget& target : m_targets) {
        if (target.kind != CleanerTarget::Kind::developer)
            m_selected.insert(target.key);
    }
    buildCards();
    refreshState();
    scanSizes();
}

void StorageCleanerPage::scanSizes()
{
    if (m_targets.empty())
        return;
    m_isScanning = true;
    refreshState();
    std::vector<std::function<std::int64_t()>> works;
    std::vector<std::string> keys;
    for (const CleanerTarget& target : m_targets) {
        works.emplace_back([size = m_calls.size, target] { return size(target); });
        keys.push_back(target.key);
    }
    runBounded(
        this, kSizesAtOnce, std::move(works),
        [this, keys = std::move(keys)](std::size_t index, AsyncResult<std::int64_t> result) {
            if (!result.hasValue())
                return;
            m_sizes[keys[index]] = result.value();
            refreshState();
        },
        [this] {
            m_isScanning = false;
            refreshState();
        });
}

void StorageCleanerPage::toggleKind(CleanerTarget::Kind kind)
{
    std::vector<std::string> keys;
    for (const CleanerTarget& target : m_targets) {
        if (target.kind == kind)
            keys.push_back(target.key);
    }
    const bool allTicked = std::ranges::all_of(keys, [&](const std::string& key) { return m_selected.contains(key); });
    for (const std::string& key : keys) {
        if (allTicked)
            m_selected.erase(key);
        else
            m_selected.insert(key);
    }
    refreshState();
}

std::vector<CleanerTarget> StorageCleanerPage::selectedTargets() const
{
    std::vector<CleanerTarget> chosen;
    std::ranges::copy_if(m_targets, std::back_inserter(chosen),
                         [&](const CleanerTarget& target) { return m_selected.contains(target.key); });
    return chosen;
}

std::int64_t StorageCleanerPage::selectedBytes() const
{
    std::int64_t total = 0;
    for (const CleanerTarget& target : selectedTargets()) {
        const auto size = m_sizes.find(target.key);
        if (size != m_sizes.end())
            total += size->second;
    }
    return total;
}

void StorageCleanerPage::setTicked(const std::string& key, bool ticked)
{
    if (ticked)
        m_selected.insert(key);
    else
        m_selected.erase(key);
    refreshState();
}

void StorageCleanerPage::cleanSelected()
{
    if (selectedTargets().empty())
        return;
    if (m_selected.contains(kUserCacheKey)) {
        m_cleanCacheDialog->open();
        return;
    }
    performClean();
}

void StorageCleanerPage::confirmCacheClean()
{
    // Plain equality: letter case and white space count.
    const QString typed = m_cleanCacheDialog->takeTypedText();
    if (typed != StorageCleanerText::string("confirm.cleanCache.word")) {
        StorageCleanerText::toastError(m_toasts, StorageCleanerText::string("toast.cleanCache.mismatch"));
        return;
    }
    performClean();
}

void StorageCleanerPage::performClean()
{
    std::vector<CleanerTarget> chosen = selectedTargets();
    if (chosen.empty())
        return;
    m_isBusy = true;
    refreshState();
    QPointer<StorageCleanerPage> page(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    runAsync(
        outcomeContext(), [clean = m_calls.clean, chosen = std::move(chosen)] { return clean(chosen); },
        [page, toasts](AsyncResult<RemovalCount> result) {
            // The service counts every failure itself; a throw would be a failure too.
            if (!result.hasValue() || result.value().failed > 0)
                StorageCleanerText::toastError(toasts, StorageCleanerText::string("toast.clean.partial"));
            else
                StorageCleanerText::toastSuccess(toasts, "toast.clean.done");
            if (!page)
                return;
            page->m_isBusy = false;
            page->refreshState();
            page->scanSizes();
        });
}

void StorageCleanerPage::askEmptyTrash()
{
    m_emptyTrashDialog->open();
}

void StorageCleanerPage::runEmptyTrash()
{
    m_isBusy = true;
    refreshState();
    QPointer<StorageCleanerPage> page(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    runAsync(outcomeContext(), m_calls.emptyTrash, [page, toasts](AsyncResult<void> result) {
        if (result.hasValue())
            StorageCleanerText::toastSuccess(toasts, "toast.emptyTrash.done");
        else
            StorageCleanerText::toastError(toasts, QString::fromStdString(describeForWindow(result.error())));
        if (page) {
            page->m_isBusy = false;
            page->refreshState();
        }
    });
}

QObject* StorageCleanerPage::outcomeContext()
{
    // The toast centre outlives the page: an outcome shows also when the page is gone by then.
    return m_toasts ? static_cast<QObject*>(m_toasts.data()) : this;
}

void StorageCleanerPage::findLargeFiles()
{
    m_isScanning = true;
    refreshState();
    runAsync(
        this, [largeFiles = m_calls.largeFiles] { return largeFiles(kLargeFileThreshold, kLargeFileLimit); },
        [this](AsyncResult<std::vector<LargeFile>> result) {
            m_isScanning = false;
            refreshState();
            if (!result.hasValue() || result.value().empty()) {
                StorageCleanerText::toastSuccess(m_toasts, "toast.largeFiles.empty");
                return;
            }
            if (m_sheet)
                return;
            // The sheet keeps its own list from here on; the page holds none.
            auto* sheet = new LargeFilesSheet(std::move(result.value()), m_calls, m_toasts, this);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            m_sheet = sheet;
            connect(sheet, &QDialog::finished, this, [this, sheet] {
                if (m_sheet == sheet)
                    m_sheet = nullptr;
            });
            sheet->open();
        });
}

void StorageCleanerPage::buildCards()
{
    m_rows.clear();
    delete m_cards;
    m_cards = new QWidget(this);
    m_cards->setObjectName(QStringLiteral("storageCleaner.cards"));
    auto* column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const CleanerTarget::Kind kind : allCases<CleanerTarget::Kind>())
        column->addWidget(makeCard(kind, m_cards));
    m_cardColumn->addWidget(m_cards);
}

QWidget* StorageCleanerPage::makeCard(CleanerTarget::Kind kind, QWidget* parent)
{
    const std::string raw(rawValue(kind));
    auto* card = new TessraCard(16, 12, std::nullopt, false, parent);
    card->setObjectName(QString::fromStdString("section." + raw));
    card->body()->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* title = new TessraText(StorageCleanerText::string("section." + raw), card);
    title->setTextFont(TessraFonts::headline());
    header->addWidget(title);
    header->addStretch(1);
    auto* selectAll = new TessraLinkButton(StorageCleanerText::string("action.selectAll"), card);
    selectAll->setObjectName(QStringLiteral("action.selectAll"));
    selectAll->setFont(TessraFonts::caption());
    connect(selectAll, &QAbstractButton::clicked, this, [this, kind] { toggleKind(kind); });
    header->addWidget(selectAll);
    card->body()->addLayout(header);

    bool any = false;
    for (const CleanerTarget& target : m_targets) {
        if (target.kind != kind)
            continue;
        card->body()->addWidget(makeRow(target, card));
        any = true;
    }
    if (!any) {
        auto* empty = new TessraText(StorageCleanerText::string("section.empty"), card);
        empty->setObjectName(QStringLiteral("section.empty"));
        empty->setTextFont(TessraFonts::callout());
        empty->setTone(TessraTextTone::secondary);
        card->body()->addWidget(empty);
    }
    return card;
}

QWidget* StorageCleanerPage::makeRow(const CleanerTarget& target, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromStdString("row." + target.key));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    auto* check = new QCheckBox(StorageCleanerText::string("target." + target.key), row);
    check->setObjectName(QStringLiteral("targetCheck"));
    check->setFont(TessraFonts::system(13, QFont::Medium));
    labels->addWidget(check);
    const QString paths = joinedPaths(target);
    if (!paths.isEmpty()) {
        TessraText* shown = makeElidedLabel(paths, 1, TessraFonts::caption(), TessraTextTone::secondary, row);
        shown->setObjectName(QStringLiteral("targetPaths"));
        // Under the check box's title, past its indicator.
        shown->setContentsMargins(check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                                      check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check),
                                  0, 0, 0);
        labels->addWidget(shown);
    }
    line->addLayout(labels, 1);
    auto* size = new TessraText(QString(), row);
    size->setObjectName(QStringLiteral("targetSize"));
    size->setTextFont(PageFonts::monospaced(12));
    size->setTone(TessraTextTone::secondary);
    line->addWidget(size, 0, Qt::AlignVCenter);

    const std::string key = target.key;
    connect(check, &QCheckBox::toggled, this, [this, key](bool ticked) { setTicked(key, ticked); });
    m_rows[key] = RowViews{check, size};
    return row;
}

void StorageCleanerPage::refreshState()
{
    m_scanButton->setEnabled(!m_isScanning);
    m_largeFilesButton->setEnabled(!m_isScanning);
    m_emptyTrashButton->setEnabled(!m_isBusy);
    m_cleanButton->setEnabled(!m_isBusy && !m_selected.empty());
    m_spinner->setVisible(m_isScanning || m_isBusy);
    m_summary->setText(StorageCleanerText::string("summary.selected") + QLatin1Char(' ') +
                       ByteCountText::file(selectedBytes()));
    for (const auto& [key, views] : m_rows) {
        const QSignalBlocker quiet(views.check);
        views.check->setChecked(m_selected.contains(key));
        const auto size = m_sizes.find(key);
        views.size->setText(size != m_sizes.end() ? ByteCountText::file(size->second)
                                                  : StorageCleanerText::string("size.scanning"));
    }
}

} // namespace tessra
