#include "Tessra/Pages/StorageCleaner/LargeFilesSheet.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "InterfaceKit/TessraUICore/TessraTintPlate.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/ElidedLabel.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerText.h"
#include "TessraBuiltins/WindowErrorText.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessra {
namespace {

// A row's background: the primary colour at 4 % on rounded corners.
constexpr qreal kRowTint = 0.04;
constexpr qreal kRowRadius = 8;

/// A name or path from the disk on one line: control characters (a line break in a file
/// name) show as U+FFFD, so the row never wraps or breaks its layout.
QString oneLine(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    for (QChar& character : shown) {
        if (character.category() == QChar::Other_Control)
            character = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace

LargeFilesSheet::LargeFilesSheet(std::vector<LargeFile> items, StorageCleanerCalls calls,
                                 QPointer<TessraToastCenter> toasts, QWidget* parent)
    : QDialog(parent), m_items(std::move(items)), m_calls(std::move(calls)), m_toasts(std::move(toasts))
{
    setObjectName(QStringLiteral("largeFilesSheet"));
    setWindowTitle(StorageCleanerText::string("largeFiles.title"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    auto* title = new TessraText(StorageCleanerText::string("largeFiles.title"), this);
    title->setObjectName(QStringLiteral("largeFiles.title"));
    title->setTextFont(TessraFonts::system(17, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    auto* close = new TessraPlainSymbolButton(QStringLiteral("xmark.circle.fill"), 18, this);
    close->setObjectName(QStringLiteral("largeFiles.close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    m_body = new QStackedLayout;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("largeFiles.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    scroll->setWidget(m_list);
    m_body->addWidget(scroll);
    m_empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    auto* emptyText = new TessraText(StorageCleanerText::string("largeFiles.empty"), m_empty);
    emptyText->setObjectName(QStringLiteral("largeFiles.empty"));
    emptyText->setTextFont(TessraFonts::callout());
    emptyText->setTone(TessraTextTone::secondary);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    m_empty->setMinimumHeight(120);
    m_body->addWidget(m_empty);
    column->addLayout(m_body, 1);
    showItems();
}

void LargeFilesSheet::showItems()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const LargeFile& file : m_items)
        m_rows->addWidget(makeRow(file, m_list));
    m_rows->addStretch(1);
    m_body->setCurrentWidget(m_items.empty() ? m_empty : m_body->widget(0));
}

QWidget* LargeFilesSheet::makeRow(const LargeFile& file, QWidget* parent)
{
    auto* row = new TessraTintPlate(kRowTint, kRowRadius, parent);
    row->setObjectName(QStringLiteral("largeFileRow"));
    row->setProperty("path", QString::fromStdString(file.path));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 7, 10, 7);
    line->setSpacing(10);
    line->addWidget(new TessraSymbolView(QStringLiteral("doc"), 16, TessraColors::secondaryText, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = makeElidedLabel(oneLine(file.name), 1, TessraFonts::system(13, QFont::DemiBold), TessraTextTone::primary, row);
    name->setObjectName(QStringLiteral("fileName"));
    names->addWidget(name);
    auto* path = makeElidedLabel(oneLine(file.path), 1, TessraFonts::caption(), TessraTextTone::secondary, row);
    path->setObjectName(QStringLiteral("filePath"));
    names->addWidget(path);
    line->addLayout(names, 1);
    auto* size = new TessraText(ByteCountText::file(file.sizeBytes), row);
    size->setObjectName(QStringLiteral("fileSize"));
    size->setTextFont(PageFonts::monospaced(12));
    size->setTone(TessraTextTone::secondary);
    line->addWidget(size);
    auto* reveal = new TessraLinkButton(StorageCleanerText::string("action.reveal"), row);
    reveal->setObjectName(QStringLiteral("action.reveal"));
    reveal->setFont(TessraFonts::caption());
    line->addWidget(reveal);
    auto* trash = new TessraLinkButton(StorageCleanerText::string("action.trash"), row);
    trash->setObjectName(QStringLiteral("action.trash"));
    trash->setFont(TessraFonts::caption());
    line->addWidget(trash);

    connect(reveal, &QAbstractButton::clicked, this, [this, file] { m_calls.reveal(file); });
    connect(trash, &QAbstractButton::clicked, this, [this, file] { moveToTrash(file); });
    return row;
}

void LargeFilesSheet::moveToTrash(const LargeFile& file)
{
    QPointer<LargeFilesSheet> sheet(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    // The toast centre is the context: the outcome shows also after the sheet closed.
    runAsync(
        m_toasts.data(), [trash = m_calls.trash, file] { trash(file); },
        [sheet, toasts, path = file.path](AsyncResult<void> result) {
            if (!result.hasValue()) {
                StorageCleanerText::toastError(toasts, QString::fromStdString(describeForWindow(result.error())));
                return;
            }
            StorageCleanerText::toastSuccess(toasts, "toast.trashed");
            if (sheet)
                sheet->removePath(path);
        });
}

void LargeFilesSheet::removePath(const std::string& path)
{
    // By path, never by index: several moves may end in any order.
    std::erase_if(m_items, [&](const LargeFile& item) { return item.path == path; });
    showItems();
}

} // namespace tessra
