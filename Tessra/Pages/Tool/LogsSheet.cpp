/*
 * Shows the tail of one plug-in's log in a fixed-size dialog. The constructor builds the header
 * and an empty scrolling list, then calls reload, which puts up a loading text and starts a
 * background read; the result comes back to fill m_lines and redraw the list. m_readCount ties a
 * result to the request that started it, so a late result cannot replace a newer one. The model
 * must be non-null and outlive the sheet, as each reload goes through it.
 */
#include "Tessra/Pages/Tool/LogsSheet.h"

#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Host/TessraServices.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 500;

} // namespace

LogsSheet::LogsSheet(TessraAppModel* model, PluginInstallation plugin, QWidget* parent)
    : QDialog(parent), m_model(model), m_plugin(std::move(plugin))
{
    setObjectName(QStringLiteral("logsSheet"));
    setFixedSize(kWidth, kHeight);
    const QString title = QString::fromStdString(L10n::format("components.logs.title", {L10n::isolated(m_plugin.name())}));
    setWindowTitle(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* heading = new TessraText(title, this);
    heading->setObjectName(QStringLiteral("logsSheet.title"));
    heading->setTextFont(TessraFonts::headline());
    heading->setMaximumLines(1);
    header->addWidget(heading, 1);
    auto* refresh = new TessraGlassButton(PageText::localized("action.refresh"), std::nullopt, std::nullopt, this);
    refresh->setObjectName(QStringLiteral("logsSheet.refresh"));
    header->addWidget(refresh);
    auto* close = new TessraGlassButton(PageText::localized("action.close"), std::nullopt, std::nullopt, this);
    close->setObjectName(QStringLiteral("logsSheet.close"));
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new TessraDivider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("logsSheet.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget hands it to the scroll area. Both list pointers must
    // be set before reload runs at the end.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("logsSheet.lines"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setSpacing(2);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    connect(refresh, &QAbstractButton::clicked, this, &LogsSheet::reload);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    reload();
}

void LogsSheet::reload()
{
    // Without a service container there is no log to find, so the list is emptied at once and no
    // read starts.
    TessraServices* container = m_model->services().container();
    if (container == nullptr) {
        m_lines.clear();
        showLines();
        return;
    }
    m_loading = true;
    // If read 1 is still running when refresh starts read 2, the late result of read 1 finds 1 !=
    // 2 and is dropped; m_loading stays true until read 2 arrives.
    const std::uint64_t read = ++m_readCount;
    // Only the widgets go here: m_lines keeps the previous lines until the new result arrives.
    clearList();
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    auto* loading = new TessraText(PageText::localized("components.logs.loading"), m_list);
    loading->setObjectName(QStringLiteral("logsSheet.loading"));
    loading->setTone(TessraTextTone::secondary);
    m_listLayout->addWidget(loading);
    m_listLayout->addStretch(1);

    // A long log takes a while to read: the window stays responsive meanwhile.
    runAsync(
        this,
        [paths = container->logging().paths(), id = m_plugin.id()] { return LoggingCenter::tail(paths, id, kLineCount); },
        [this, read](AsyncResult<std::vector<std::string>> result) {
            if (read != m_readCount)
                return;
            m_loading = false;
            m_lines.clear();
            // A failed read leaves m_lines empty, so it shows the same text as an empty log.
            if (result.hasValue()) {
                for (const std::string& line : result.value())
                    m_lines.push_back(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
            }
            showLines();
            emit linesShown();
        });
}

void LogsSheet::clearList()
{
    // takeAt hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted. The trailing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void LogsSheet::showLines()
{
    // Removes the loading text or the previous lines, along with the old stretch, before new rows
    // are added.
    clearList();
    if (m_lines.isEmpty()) {
        m_listLayout->setContentsMargins(16, 16, 16, 16);
        auto* empty = new TessraText(PageText::localized("components.logs.empty"), m_list);
        empty->setObjectName(QStringLiteral("logsSheet.empty"));
        empty->setTone(TessraTextTone::secondary);
        m_listLayout->addWidget(empty);
    } else {
        m_listLayout->setContentsMargins(12, 12, 12, 12);
        for (const QString& line : m_lines) {
            auto* text = new TessraText(line, m_list);
            text->setObjectName(QStringLiteral("logsSheet.line"));
            text->setTextFont(PageFonts::monospaced(11));
            text->setSelectable(true);
            m_listLayout->addWidget(text);
        }
    }
    // Takes up the spare height so that a short log stays at the top.
    m_listLayout->addStretch(1);
}

} // namespace tessra
