/*
 * Builds the sheet of one application and runs its actions. The constructor stacks four sections
 * and starts with the text for no leftovers; when the program shows the sheet, a worker reads the
 * data directories and the rows are filled from the result. Cleaning and trashing disable their
 * two buttons, work on copies of the calls and the application, and come back through a guarded
 * pointer to the sheet. Their results are delivered in the context of the toast centre, so they
 * can be reported after the sheet has gone.
 */
#include "Tessra/Pages/AppManager/AppManagerDetailSheet.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/Workspace.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"
#include "Tessra/Pages/AppManager/AppManagerToasts.h"
#include "Tessra/Pages/AppManager/AppManagerTrashDialog.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/ElidedLabel.h"
#include "Tessra/Pages/Common/PageDates.h"
#include "Tessra/Pages/Common/SheetLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace tessra {
namespace fs = std::filesystem;
namespace {

// Shared by the label of each information line, so that the values beside them start at the same x
// position.
constexpr int kLabelWidth = 72;
constexpr int kCardPadding = 14;
constexpr int kCardRadius = 12;

TessraText* makeText(const QString& text, const QFont& font, TessraTextTone tone, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

} // namespace

// The order of the steps matters: the header, information, leftover and action builders parent
// their widgets to `m_content`, so it is set first, and the leftover rows can be filled only once
// their layout exists.
AppManagerDetailSheet::AppManagerDetailSheet(ManagedApplication app, std::optional<std::int64_t> size,
                                             const QPixmap& icon, AppManagerCalls calls, TessraToastCenter* toasts,
                                             std::function<void()> onChanged, QWidget* parent)
    : QDialog(parent)
    , m_app(std::move(app))
    , m_size(size)
    , m_iconPixmap(icon)
    , m_calls(std::move(calls))
    , m_toasts(toasts)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("appManagerDetailSheet"));
    setWindowTitle(QString::fromStdString(m_app.name));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    // The content has the fixed width; the sheet takes the height the content needs there.
    const SheetLayout::Column frame = SheetLayout::fixedWidthColumn(*this, kWidth, 20, 16);
    m_content = frame.content;
    QVBoxLayout* column = frame.stack;
    column->addWidget(makeHeader());
    column->addWidget(makeInformation());
    column->addWidget(makeLeftovers());
    column->addWidget(makeActions());
    // Until the first read ends the sheet shows the text for no leftovers. This call needs
    // `m_leftoverRows`, which `makeLeftovers` created above.
    showDataDirectories({});
}

QWidget* AppManagerDetailSheet::makeHeader()
{
    auto* header = new QWidget(m_content);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_icon = new QLabel(header);
    m_icon->setObjectName(QStringLiteral("detailIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setAlignment(Qt::AlignCenter);
    // Goes through the setter that later updates use, which is possible only now that `m_icon`
    // points to the label.
    setIcon(m_iconPixmap);
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = makeText(QString::fromStdString(m_app.name), TessraFonts::system(15, QFont::Bold), TessraTextTone::primary, header);
    name->setObjectName(QStringLiteral("detailName"));
    texts->addWidget(name);
    auto* identifier = makeText(QString::fromStdString(m_app.bundleIdentifier), TessraFonts::caption(),
                                TessraTextTone::secondary, header);
    identifier->setObjectName(QStringLiteral("detailIdentifier"));
    texts->addWidget(identifier);
    row->addLayout(texts, 1);
    auto* close = new TessraPlainSymbolButton(QStringLiteral("xmark.circle.fill"), 18, header);
    close->setObjectName(QStringLiteral("detailClose"));
    close->setAccessibleName(AppManagerText::string("action.cancel"));
    // Closing this way ends the dialog as rejected; a successful move to the Trash ends it as
    // accepted.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* AppManagerDetailSheet::makeInformation()
{
    auto* card = new TessraCard(kCardPadding, kCardRadius, std::nullopt, false, m_content);
    card->setObjectName(QStringLiteral("detailInformation"));
    card->body()->setSpacing(8);
    // Adds one line of label and value. The key serves twice, as the text to look up and as part
    // of the object name: "info.size" gives the line the name "infoLine.info.size". The value
    // label is returned so that a caller can change its text later.
    const auto addLine = [&](const char* key, const QString& value) {
        auto* line = new QWidget(card);
        line->setObjectName(QStringLiteral("infoLine.") + QString::fromLatin1(key));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = makeText(AppManagerText::string(key), TessraFonts::callout(), TessraTextTone::secondary, line);
        label->setFixedWidth(kLabelWidth);
        row->addWidget(label, 0, Qt::AlignTop);
        auto* shown = makeText(value, TessraFonts::callout(), TessraTextTone::primary, line);
        shown->setObjectName(QStringLiteral("value"));
        shown->setSelectable(true);
        row->addWidget(shown, 1, Qt::AlignTop);
        card->body()->addWidget(line);
        return shown;
    };
    addLine("info.version", QString::fromStdString(m_app.version));
    // The one value label that is kept, because the size may be measured only after the sheet has
    // opened; `setSize` writes to it.
    m_sizeValue = addLine("info.size", sizeText());
    addLine("info.path", QString::fromStdString(m_app.path));
    // An application without a known modification date gets no line at all, rather than an empty
    // one.
    if (m_app.lastModified) {
        addLine("info.modified", PageDates::abbreviatedDateShortTime(
                                     *m_app.lastModified, PageDates::pluginTextLanguage(std::string(AppManagerPlugin::pluginID))));
    }
    return card;
}

QWidget* AppManagerDetailSheet::makeLeftovers()
{
    auto* card = new TessraCard(kCardPadding, kCardRadius, std::nullopt, false, m_content);
    card->setObjectName(QStringLiteral("detailLeftovers"));
    card->body()->setSpacing(8);
    card->body()->addWidget(makeText(AppManagerText::string("info.data"), TessraFonts::headline(), TessraTextTone::primary, card));
    // The rows have a layout of their own inside the card, so `showDataDirectories` can empty it
    // completely without removing the headline above.
    m_leftoverRows = new QVBoxLayout;
    m_leftoverRows->setSpacing(8);
    card->body()->addLayout(m_leftoverRows);
    return card;
}

QWidget* AppManagerDetailSheet::makeActions()
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* actions = new QWidget(m_content);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* open = new TessraGlassButton(AppManagerText::string("action.open"), TessraColors::accent(), std::nullopt, actions);
    open->setObjectName(QStringLiteral("detailOpen"));
    auto* reveal = new TessraGlassButton(AppManagerText::string("action.reveal"), TessraColors::secondaryText(scheme),
                                         std::nullopt, actions);
    reveal->setObjectName(QStringLiteral("detailReveal"));
    m_clean = new TessraGlassButton(AppManagerText::string("action.clean"), TessraColors::orange(scheme), std::nullopt, actions);
    m_clean->setObjectName(QStringLiteral("detailClean"));
    m_trash = new TessraGlassButton(AppManagerText::string("action.trash"), TessraColors::red(scheme), std::nullopt, actions);
    m_trash->setObjectName(QStringLiteral("detailTrash"));
    row->addWidget(open);
    row->addWidget(reveal);
    row->addWidget(m_clean);
    // The stretch takes the spare width and so keeps the Trash button at the far end, apart from
    // the other three.
    row->addStretch(1);
    row->addWidget(m_trash);

    // The completion is made from the toast centre and holds no pointer to the sheet, since
    // opening returns at once and may finish later.
    connect(open, &QAbstractButton::clicked, this, [this] {
        m_calls.open(m_app, AppManagerToasts::openCompletion(m_toasts));
    });
    connect(reveal, &QAbstractButton::clicked, this, [this] { m_calls.reveal(m_app); });
    connect(m_clean, &QAbstractButton::clicked, this, &AppManagerDetailSheet::cleanLeftovers);
    connect(m_trash, &QAbstractButton::clicked, this, &AppManagerDetailSheet::confirmTrash);
    return actions;
}

// The test is whether a size is present, not whether it is nonzero: a measured 0 goes through the
// byte formatter, and only an unmeasured size shows as "-".
QString AppManagerDetailSheet::sizeText() const
{
    return m_size ? ByteCountText::file(*m_size) : QStringLiteral("-");
}

// An empty `size` is allowed and brings the "-" back.
void AppManagerDetailSheet::setSize(std::optional<std::int64_t> size)
{
    m_size = size;
    m_sizeValue->setText(sizeText());
}

void AppManagerDetailSheet::setIcon(const QPixmap& icon)
{
    m_iconPixmap = icon;
    m_icon->setPixmap(icon);
}

void AppManagerDetailSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored, and does not read the directories again. A show by the program does.
    if (!event->spontaneous())
        loadDataDirectories();
}

// The worker gets copies of the call and the application, so it reads no member of the sheet. The
// sheet is the context here because the result is of use only to it. When the read fails, the rows
// stay as they were.
void AppManagerDetailSheet::loadDataDirectories()
{
    runAsync(
        this, [read = m_calls.dataDirectories, app = m_app] { return read(app); },
        [this](AsyncResult<std::vector<fs::path>> result) {
            if (result.hasValue())
                showDataDirectories(std::move(result.value()));
        });
}

// Replaces the stored list and all rows with `directories`. An empty list gives a single line of
// text instead of rows. It runs at construction, after a read and after a clean, so it has to cope
// with rows from an earlier call.
void AppManagerDetailSheet::showDataDirectories(std::vector<fs::path> directories)
{
    m_dataDirectories = std::move(directories);
    // `takeAt` hands the item to the caller and returns null once the layout is empty, which ends
    // the loop. Deleting an item does not delete the widget it manages, so both are deleted, the
    // widget first because it is reached through the item.
    while (QLayoutItem* item = m_leftoverRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A nested layout reports the widget its outer layout is installed on, so this is the card
    // that new rows need as their parent.
    QWidget* card = m_leftoverRows->parentWidget();
    if (m_dataDirectories.empty()) {
        auto* none = makeText(AppManagerText::string("info.data.empty"), TessraFonts::callout(), TessraTextTone::secondary, card);
        none->setObjectName(QStringLiteral("leftoversEmpty"));
        m_leftoverRows->addWidget(none);
        return;
    }
    for (const fs::path& directory : m_dataDirectories) {
        auto* line = new QWidget(card);
        line->setObjectName(QStringLiteral("leftoverRow"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new TessraSymbolView(QStringLiteral("folder"), 14, &TessraColors::secondaryText, line));
        auto* path = makeElidedLabel(QString::fromStdString(directory.string()), 1, TessraFonts::caption(),
                                     TessraTextTone::primary, line);
        path->setObjectName(QStringLiteral("leftoverPath"));
        row->addWidget(path, 1);
        auto* reveal = new TessraLinkButton(AppManagerText::string("action.reveal"), line);
        reveal->setObjectName(QStringLiteral("leftoverReveal"));
        reveal->setFont(TessraFonts::caption());
        // The path is captured by value, so the button does not depend on `m_dataDirectories`,
        // whose contents the next read replaces.
        connect(reveal, &QAbstractButton::clicked, this, [directory] { Workspace::reveal(directory); });
        row->addWidget(reveal);
        m_leftoverRows->addWidget(line);
    }
}

// Only the two actions that remove files are disabled, which keeps a second clean or move from
// starting out of this sheet while one runs. Open and reveal stay available.
void AppManagerDetailSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_clean->setEnabled(!busy);
    m_trash->setEnabled(!busy);
}

// `open` returns at once, so the choice arrives through `finished`. The dialog deletes itself on
// closing, and `m_trashDialog`, being a `QPointer`, then becomes null without further code.
void AppManagerDetailSheet::confirmTrash()
{
    auto* dialog = new AppManagerTrashDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_trashDialog = dialog;
    // Other result codes, such as the one from cancelling, match neither choice and start nothing.
    connect(dialog, &QDialog::finished, this, [this](int choice) {
        if (choice == AppManagerTrashDialog::trashOnly || choice == AppManagerTrashDialog::trashAndClean)
            moveToTrash(choice == AppManagerTrashDialog::trashAndClean);
    });
    dialog->open();
}

// Cleans on a worker and reports a toast, the new rows and `onChanged`. What the completion needs
// is copied into it beforehand, because the sheet may be closed by the time it runs.
void AppManagerDetailSheet::cleanLeftovers()
{
    setBusy(true);
    QPointer<AppManagerDetailSheet> sheet(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    // The outcome outlives the sheet: its toast and `onChanged` come also after a close.
    runAsync(
        m_toasts.data(),
        [clean = m_calls.cleanData, read = m_calls.dataDirectories, app = m_app] {
            // The directories are read after the clean and in the same task, so the rows show what
            // is really left, including folders that could not be removed.
            const RemovalCount count = clean(app);
            return std::pair(count, read(app));
        },
        [sheet, toasts, onChanged = m_onChanged](AsyncResult<std::pair<RemovalCount, std::vector<fs::path>>> result) {
            if (!result.hasValue())
                return;
            auto& [count, directories] = result.value();
            if (sheet)
                sheet->setBusy(false);
            // One failed item is enough for the partial message: a count of 0 reports success, a
            // count of 1 an error. The rows are refreshed and `onChanged` runs in both cases,
            // since a partial clean has changed something too.
            if (count.failed <= 0)
                AppManagerToasts::success(toasts, "toast.clean.done");
            else
                AppManagerToasts::error(toasts, AppManagerText::string("toast.clean.partial"));
            if (sheet)
                sheet->showDataDirectories(std::move(directories));
            if (onChanged)
                onChanged();
        });
}

// Runs the combined move and optional clean on a worker. It works on a copy of the call table, so
// neither the worker nor the completion relies on the sheet still being there.
void AppManagerDetailSheet::moveToTrash(bool alsoClean)
{
    setBusy(true);
    QPointer<AppManagerDetailSheet> sheet(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    runAsync(
        m_toasts.data(),
        [calls = m_calls, app = m_app, alsoClean] { return calls.moveToTrash(app, alsoClean); },
        [sheet, toasts, onChanged = m_onChanged, alsoClean](AsyncResult<AppManagerCalls::TrashOutcome> result) {
            if (!result.hasValue())
                return;
            const AppManagerCalls::TrashOutcome& outcome = result.value();
            if (sheet)
                sheet->setBusy(false);
            // After a failed move the sheet stays open with its buttons enabled again, so the user
            // can retry. `onChanged` is skipped because the application is still in place.
            if (outcome.message) {
                AppManagerToasts::error(toasts, QString::fromStdString(*outcome.message));
                return;
            }
            AppManagerToasts::trashed(toasts, alsoClean, outcome.failed);
            // The application has gone, so the sheet closes. `onChanged` below is the completion's
            // own copy and does not depend on the sheet that has just been closed.
            if (sheet)
                sheet->accept();
            if (onChanged)
                onChanged();
        });
}

} // namespace tessra
