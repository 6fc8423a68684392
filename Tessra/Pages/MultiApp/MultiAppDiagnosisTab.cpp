#include "Tessra/Pages/MultiApp/MultiAppDiagnosisTab.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kReportPadding = 16;
constexpr int kReportCornerRadius = 14;
constexpr int kReportSpacing = 14;
constexpr int kCalloutRadius = 10;
constexpr int kCalloutPadding = 10;
constexpr int kLineSpacing = 6;
constexpr int kRowSpacing = 8;
constexpr int kNameColumn = 150;
constexpr int kIconSide = 64;

using MultiAppRowParts::pill;

TessraText* makeText(const QString& text, const QFont& font, TessraTextTone tone, const char* name, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

/// "· " and the text, as warnings and notes are written.
TessraText* bullet(const std::string& text, int size, const char* name, QWidget* parent)
{
    return makeText(QStringLiteral("\u00B7 ") + MultiAppText::serviceText(text), TessraFonts::system(size),
                    TessraTextTone::secondary, name, parent);
}

QVBoxLayout* calloutColumn(TessraCallout* callout)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(kLineSpacing);
    callout->body()->addLayout(column);
    return column;
}

} // namespace

MultiAppDiagnosisTab::MultiAppDiagnosisTab(MultiAppView& page, QWidget* parent)
    : QWidget(parent), m_page(page), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("multiApp.tab.diagnosis"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    connect(&page, &MultiAppView::inspectionChanged, this, &MultiAppDiagnosisTab::refresh);
    refresh();
}

void MultiAppDiagnosisTab::refresh()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const std::optional<MultiAppInspection>& inspection = m_page.inspection();
    if (!inspection) {
        auto* empty = new TessraEmptyState(MultiAppText::string("empty.diagnosis.title"), QStringLiteral("stethoscope"),
                                           MultiAppText::string("empty.diagnosis.message"), nullptr, this);
        empty->setObjectName(QStringLiteral("multiApp.diagnosis.empty"));
        m_column->addWidget(empty);
        return;
    }
    auto* back = new TessraGlassButton(MultiAppText::string("action.backToLibrary"), std::nullopt, std::nullopt, this);
    back->setObjectName(QStringLiteral("multiApp.backToLibrary"));
    connect(back, &QAbstractButton::clicked, this, [this] { m_page.setSelectedTab(MultiAppView::Tab::library); });
    auto* backRow = new QHBoxLayout;
    backRow->addStretch(1);
    backRow->addWidget(back);
    m_column->addLayout(backRow);
    m_column->addWidget(makeReport(*inspection));
}

QWidget* MultiAppDiagnosisTab::makeReport(const MultiAppInspection& inspection)
{
    auto* card = new TessraCard(kReportPadding, kReportCornerRadius, std::nullopt, false, this);
    card->setObjectName(QStringLiteral("multiApp.diagnosis.report"));
    card->body()->setSpacing(kReportSpacing);
    card->body()->addWidget(makeHeader(inspection, card));
    const std::string verdictKey = "grade." + std::string(rawValue(inspection.compatibility.grade)) + ".verdict";
    card->body()->addWidget(makeText(MultiAppText::string(verdictKey), TessraFonts::callout(), TessraTextTone::secondary,
                                     "multiApp.diagnosis.verdict", card));
    card->body()->addWidget(makeChecks(inspection, card));
    if (!inspection.compatibility.warnings.empty())
        card->body()->addWidget(makeWarnings(inspection, card));
    card->body()->addWidget(makeIsolation(inspection, card));
    return card;
}

QWidget* MultiAppDiagnosisTab::makeHeader(const MultiAppInspection& inspection, QWidget* parent)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const MultiAppApplication& application = inspection.application;
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kReportSpacing);
    row->addWidget(MultiAppRowParts::applicationIcon(MultiAppText::plain(application.path.path.string()), kIconSide,
                                                     header));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    texts->addWidget(makeText(MultiAppText::plain(application.name + " " + application.displayVersion()),
                              TessraFonts::system(18, QFont::DemiBold), TessraTextTone::primary,
                              "multiApp.diagnosis.title", header));
    texts->addWidget(makeText(MultiAppText::plain(application.bundleIdentifier), PageFonts::monospaced(11),
                              TessraTextTone::secondary, "multiApp.diagnosis.bundleIdentifier", header));
    auto* pills = new QHBoxLayout;
    pills->setSpacing(kLineSpacing);
    const MultiAppCompatibilityReport& report = inspection.compatibility;
    pills->addWidget(MultiAppRowParts::compatibilityBadge(report.grade, header));
    pills->addWidget(pill(MultiAppText::format("badge.recommended",
                                               {MultiAppRowParts::engineName(report.recommendedEngine).toStdString()}),
                          TessraColors::accent(), "multiApp.diagnosis.recommended", header));
    pills->addWidget(pill(MultiAppText::format("badge.risk", {rawValue(report.riskLevel)}),
                          TessraColors::orange(scheme), "multiApp.diagnosis.risk", header));
    pills->addWidget(pill(MultiAppRowParts::isolationLevelName(inspection.isolationPreview.level),
                          TessraColors::teal(scheme), "multiApp.diagnosis.level", header));
    pills->addStretch(1);
    texts->addLayout(pills);
    row->addLayout(texts, 1);

    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(kLineSpacing);
    auto* count = makeText(MultiAppText::format("label.instanceCount", {inspection.instanceCount}), TessraFonts::caption(),
                           TessraTextTone::secondary, "multiApp.diagnosis.instanceCount", header);
    count->setAlignment(Qt::AlignRight);
    trailing->addWidget(count, 0, Qt::AlignRight);
    auto* create = new TessraGlassButton(MultiAppText::string("action.createInstance"), TessraColors::accent(),
                                         std::nullopt, header);
    create->setObjectName(QStringLiteral("multiApp.diagnosis.createInstance"));
    connect(create, &QAbstractButton::clicked, this, [this, application] { m_page.requestCreate(application); });
    trailing->addWidget(create, 0, Qt::AlignRight);
    row->addLayout(trailing);
    return header;
}

QWidget* MultiAppDiagnosisTab::makeChecks(const MultiAppInspection& inspection, QWidget* parent) const
{
    auto* callout = new TessraCallout(std::nullopt, kCalloutRadius, kCalloutPadding, parent);
    callout->setObjectName(QStringLiteral("multiApp.diagnosis.checks"));
    QVBoxLayout* column = calloutColumn(callout);
    for (const MultiAppCompatibilityCheck& check : inspection.compatibility.checks) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kRowSpacing);
        row->addWidget(new TessraSymbolView(check.passed ? QStringLiteral("checkmark.circle.fill")
                                                         : QStringLiteral("exclamationmark.triangle.fill"),
                                            14, check.passed ? &TessraColors::green : &TessraColors::orange, callout),
                       0, Qt::AlignTop);
        auto* name = makeText(MultiAppText::serviceText(check.name), TessraFonts::system(12, QFont::Medium),
                              TessraTextTone::primary, "multiApp.diagnosis.checkName", callout);
        name->setFixedWidth(kNameColumn);
        row->addWidget(name, 0, Qt::AlignTop);
        row->addWidget(makeText(MultiAppText::serviceText(check.detail), TessraFonts::system(12), TessraTextTone::secondary,
                                "multiApp.diagnosis.checkDetail", callout),
                       1, Qt::AlignTop);
        column->addLayout(row);
    }
    return callout;
}

QWidget* MultiAppDiagnosisTab::makeWarnings(const MultiAppInspection& inspection, QWidget* parent) const
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* callout = new TessraCallout(TessraColors::orange(scheme), kCalloutRadius, kCalloutPadding, parent);
    callout->setObjectName(QStringLiteral("multiApp.diagnosis.warnings"));
    QVBoxLayout* column = calloutColumn(callout);
    auto* title = makeText(MultiAppText::string("section.warnings"), TessraFonts::system(12, QFont::DemiBold),
                           TessraTextTone::primary, "multiApp.diagnosis.warningsTitle", callout);
    title->setColor(TessraColors::orange(scheme));
    column->addWidget(title);
    for (const std::string& warning : inspection.compatibility.warnings)
        column->addWidget(bullet(warning, 12, "multiApp.diagnosis.warning", callout));
    return callout;
}

QWidget* MultiAppDiagnosisTab::makeIsolation(const MultiAppInspection& inspection, QWidget* parent) const
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* callout = new TessraCallout(std::nullopt, kCalloutRadius, kCalloutPadding, parent);
    callout->setObjectName(QStringLiteral("multiApp.diagnosis.isolation"));
    QVBoxLayout* column = calloutColumn(callout);
    column->addWidget(makeText(MultiAppText::string("section.isolationPreview"), TessraFonts::system(12, QFont::DemiBold),
                               TessraTextTone::primary, "multiApp.diagnosis.isolationTitle", callout));
    column->addWidget(makeText(MultiAppRowParts::isolationLevelName(inspection.isolationPreview.level),
                               TessraFonts::system(13, QFont::Medium), TessraTextTone::primary,
                               "multiApp.diagnosis.levelName", callout));
    for (const MultiAppIsolationCheck& check : inspection.isolationPreview.checks) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kRowSpacing);
        auto* category = makeText(MultiAppText::serviceText(check.category), TessraFonts::system(12), TessraTextTone::primary,
                                  "multiApp.diagnosis.category", callout);
        category->setFixedWidth(kNameColumn);
        row->addWidget(category);
        auto* status = makeText(MultiAppText::serviceText(check.status), TessraFonts::system(12, QFont::Medium),
                                TessraTextTone::secondary, "multiApp.diagnosis.status", callout);
        if (check.sharedAcrossInstances)
            status->setColor(TessraColors::orange(scheme));
        row->addWidget(status, 1);
        column->addLayout(row);
    }
    for (const std::string& note : inspection.isolationPreview.notes)
        column->addWidget(bullet(note, 11, "multiApp.diagnosis.note", callout));
    return callout;
}

} // namespace tessra
