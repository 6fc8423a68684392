#include "Tessra/Pages/MultiApp/MultiAppBackupsSheet.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "InterfaceKit/TessraUICore/TessraTintPlate.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/Common/ToggleSwitch.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/WindowErrorText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kInset = 22;
constexpr int kBlockSpacing = 14;
constexpr int kListHeight = 260;
constexpr int kEmptyHeight = 120;
constexpr int kRowSpacing = 8;
constexpr int kRowInset = 10;
constexpr int kBottomHeight = 20;
// A backup's row: the primary colour at 3.5 % behind it, rounded.
constexpr qreal kRowTint = 0.035;
constexpr qreal kRowRadius = 8;

TessraText* makeColoredLine(const QColor& color, const char* name)
{
    TessraText* line = MultiAppRowParts::text(QString(), TessraFonts::caption(), TessraTextTone::custom, name);
    line->setColor(color);
    return line;
}

} // namespace

MultiAppBackupsSheet::MultiAppBackupsSheet(MultiAppInstance instance, std::shared_ptr<MultiAppService> service,
                                           QObject* context, std::function<void()> onChanged, QWidget* parent)
    : QDialog(parent),
      m_instance(std::move(instance)),
      m_service(std::move(service)),
      m_context(context),
      m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("multiApp.backupsSheet"));
    setWindowModality(Qt::WindowModal);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(kInset, kInset, kInset, kInset);
    stack->setSpacing(kBlockSpacing);
    setFixedWidth(kWidth);

    stack->addWidget(makeHeader());
    stack->addWidget(MultiAppRowParts::text(MultiAppText::string("backup.intro"), TessraFonts::caption(), TessraTextTone::secondary,
                              "multiApp.backups.intro"));
    stack->addWidget(makeControls());
    m_restoreHint = MultiAppRowParts::text(MultiAppText::string("backup.restoreDataHint"), TessraFonts::caption(),
                             TessraTextTone::secondary, "multiApp.backups.restoreDataHint");
    stack->addWidget(m_restoreHint);
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    m_messageLine = makeColoredLine(TessraColors::green(scheme), "multiApp.backups.message");
    stack->addWidget(m_messageLine);
    m_errorLine = makeColoredLine(TessraColors::red(scheme), "multiApp.backups.error");
    stack->addWidget(m_errorLine);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("multiApp.backups.list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setMinimumHeight(kListHeight);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(kRowSpacing);
    scroll->setWidget(list);
    stack->addWidget(scroll, 1);

    auto* bottom = new QWidget;
    bottom->setFixedHeight(kBottomHeight);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    m_spinner = new TessraProgressSpinner(14, bottom);
    m_spinner->setObjectName(QStringLiteral("multiApp.backups.spinner"));
    bottomRow->addWidget(m_spinner);
    bottomRow->addStretch(1);
    stack->addWidget(bottom);

    SheetKeys::makeNoButtonTheDefault(*this);
    refresh();
    refreshList();
}

void MultiAppBackupsSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        reload();
}

// MARK: - Operations

void MultiAppBackupsSheet::reload()
{
    try {
        m_backups = m_service->backups(m_instance.id);
    } catch (...) {
        // An unreadable backups file reads as no backups.
        m_backups.clear();
    }
    refreshList();
}

void MultiAppBackupsSheet::begin()
{
    m_isWorking = true;
    m_errorMessage.reset();
    m_message.reset();
    refresh();
}

void MultiAppBackupsSheet::createBackup()
{
    if (m_isWorking || !m_context)
        return;
    begin();
    runAsync(
        m_context,
        [service = m_service, id = m_instance.id, includeData = m_includeData] {
            return service->backupInstance(id, std::nullopt, includeData);
        },
        [sheet = QPointer(this), onChanged = m_onChanged](AsyncResult<MultiAppBackupRecord> result) {
            if (!result.hasValue()) {
                if (sheet)
                    sheet->showFailure(result.error());
                return;
            }
            if (sheet)
                sheet->showSuccess(MultiAppText::format("backup.backedUpTo", {result.value().path.path.string()}));
            if (onChanged)
                onChanged();
        });
}

void MultiAppBackupsSheet::restore(const MultiAppBackupRecord& record)
{
    if (m_isWorking || !m_context)
        return;
    begin();
    runAsync(
        m_context,
        [service = m_service, id = record.id, restoreData = m_restoreData && record.includesData] {
            return service->restoreBackup(id, restoreData, false);
        },
        [sheet = QPointer(this), onChanged = m_onChanged](AsyncResult<MultiAppRestoreResult> result) {
            if (!result.hasValue()) {
                if (sheet)
                    sheet->showFailure(result.error());
                return;
            }
            if (sheet)
                sheet->showSuccess(MultiAppText::format(
                    "backup.restored", {result.value().instanceName, result.value().restoredVersion}));
            if (onChanged)
                onChanged();
        });
}

void MultiAppBackupsSheet::showSuccess(const QString& message)
{
    m_isWorking = false;
    m_message = message;
    refresh();
    reload();
}

void MultiAppBackupsSheet::showFailure(std::exception_ptr error)
{
    m_isWorking = false;
    m_errorMessage = QString::fromStdString(describeForWindow(std::move(error)));
    refresh();
}

// MARK: - Layout

QWidget* MultiAppBackupsSheet::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(MultiAppRowParts::text(MultiAppText::string("backup.title"), TessraFonts::system(15, QFont::Bold),
                              TessraTextTone::primary, "multiApp.backups.title"));
    auto* subtitle = MultiAppRowParts::text(MultiAppText::plain(m_instance.name) + QStringLiteral(" · ") +
                                  MultiAppText::plain(m_instance.version),
                              TessraFonts::callout(), TessraTextTone::secondary, "multiApp.backups.subtitle");
    subtitle->setMaximumLines(1);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* close = new QPushButton(MultiAppText::string("action.close"), header);
    close->setObjectName(QStringLiteral("multiApp.backups.close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* MultiAppBackupsSheet::makeToggle(ToggleSwitch*& toggle, const char* key, const char* name)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    toggle = new ToggleSwitch(holder);
    toggle->setObjectName(QString::fromLatin1(name));
    toggle->setCheckable(true);
    row->addWidget(toggle);
    auto* label = MultiAppRowParts::text(MultiAppText::string(key), TessraFonts::system(TessraFonts::kBody), TessraTextTone::primary,
                           "multiApp.backups.toggleLabel");
    // A toggle's label stays on one line.
    label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(label->fullText()) + 2);
    row->addWidget(label);
    return holder;
}

QWidget* MultiAppBackupsSheet::makeControls()
{
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(makeToggle(m_includeToggle, "backup.includeData", "multiApp.backups.includeData"));
    connect(m_includeToggle, &QAbstractButton::toggled, this, [this](bool on) { m_includeData = on; });
    row->addWidget(makeToggle(m_restoreToggle, "backup.restoreData", "multiApp.backups.restoreData"));
    connect(m_restoreToggle, &QAbstractButton::toggled, this, [this](bool on) {
        m_restoreData = on;
        refresh();
    });
    row->addStretch(1);
    m_createButton = new QPushButton(MultiAppText::string("action.createBackup"), controls);
    m_createButton->setObjectName(QStringLiteral("multiApp.backups.create"));
    QPalette prominent = m_createButton->palette();
    prominent.setColor(QPalette::Button, TessraColors::accent());
    prominent.setColor(QPalette::ButtonText, Qt::white);
    m_createButton->setPalette(prominent);
    connect(m_createButton, &QPushButton::clicked, this, &MultiAppBackupsSheet::createBackup);
    row->addWidget(m_createButton);
    m_refreshButton = new QPushButton(MultiAppText::string("action.refresh"), controls);
    m_refreshButton->setObjectName(QStringLiteral("multiApp.backups.refresh"));
    connect(m_refreshButton, &QPushButton::clicked, this, &MultiAppBackupsSheet::reload);
    row->addWidget(m_refreshButton);
    return controls;
}

QWidget* MultiAppBackupsSheet::makeRow(const MultiAppBackupRecord& record)
{
    auto* row = new TessraTintPlate(kRowTint, kRowRadius);
    row->setObjectName(QStringLiteral("multiApp.backups.row"));
    row->setProperty("backupID", QString::fromStdString(record.id.text()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kRowInset, kRowInset, kRowInset, kRowInset);
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(MultiAppRowParts::text(MultiAppText::plain(record.version + " (" + record.buildVersion + ")"),
                              TessraFonts::system(13, QFont::Medium), TessraTextTone::primary,
                              "multiApp.backups.version"));
    const QString contents = MultiAppText::string(record.includesData ? "backup.includesData" : "backup.appAndConfig");
    texts->addWidget(MultiAppRowParts::text(MultiAppText::format("backup.recordDetail", {MultiAppText::date(record.createdAt).toStdString(),
                                                                          contents.toStdString()}),
                              TessraFonts::caption(), TessraTextTone::secondary, "multiApp.backups.detail"));
    QWidget* path = MultiAppRowParts::pathLabel(record.path.path, row);
    path->setObjectName(QStringLiteral("multiApp.backups.path"));
    texts->addWidget(path);
    line->addLayout(texts, 1);
    auto* restoreButton = new QPushButton(MultiAppText::string("action.restore"), row);
    restoreButton->setObjectName(QStringLiteral("multiApp.backups.restore"));
    restoreButton->setEnabled(!m_isWorking);
    connect(restoreButton, &QPushButton::clicked, this, [this, record] { restore(record); });
    m_restoreButtons.push_back(restoreButton);
    line->addWidget(restoreButton, 0, Qt::AlignVCenter);
    return row;
}

// MARK: - Showing the state

void MultiAppBackupsSheet::refresh()
{
    m_createButton->setEnabled(!m_isWorking);
    m_refreshButton->setEnabled(!m_isWorking);
    for (QPushButton* button : m_restoreButtons)
        button->setEnabled(!m_isWorking);
    m_restoreHint->setVisible(m_restoreData);
    m_messageLine->setVisible(m_message.has_value());
    m_messageLine->setText(m_message.value_or(QString()));
    m_errorLine->setVisible(m_errorMessage.has_value());
    m_errorLine->setText(m_errorMessage.value_or(QString()));
    m_spinner->setVisible(m_isWorking);
}

void MultiAppBackupsSheet::refreshList()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_restoreButtons.clear();
    if (m_backups.empty()) {
        auto* empty = MultiAppRowParts::text(MultiAppText::string("empty.backups"), TessraFonts::system(TessraFonts::kBody),
                               TessraTextTone::secondary, "multiApp.backups.empty");
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(kEmptyHeight);
        m_rows->addWidget(empty);
    } else {
        for (const MultiAppBackupRecord& record : m_backups)
            m_rows->addWidget(makeRow(record));
    }
    m_rows->addStretch(1);
    // The buttons are made anew after a new keyboard focus chain; none answers Return.
    SheetKeys::makeNoButtonTheDefault(*this);
}

} // namespace tessra
