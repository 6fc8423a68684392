/*
 * Builds the card of one application from a compatibility report: its icon, text lines and badges,
 * then the diagnose and create buttons. `show` stores the application and builds everything again
 * from its arguments; the report serves that build and is not kept. The row knows no page: clicks
 * leave as signals that carry the stored application, for the row's maker to connect.
 */
#include "Tessra/Pages/MultiApp/MultiAppLibraryRow.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kTextSpacing = 5;
constexpr int kBadgeSpacing = 6;

using namespace MultiAppRowParts;

} // namespace

MultiAppLibraryRow::MultiAppLibraryRow(QWidget* parent) : TessraGlassPanel(kRowCornerRadius, std::nullopt, true, parent)
{
    body()->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
    setObjectName(QStringLiteral("multiApp.libraryRow"));
}

void MultiAppLibraryRow::show(const MultiAppApplication& application, const MultiAppCompatibilityReport& report,
                              int instanceCount)
{
    // Stored first, because `makeTexts` and, through it, `makeBadges` read `m_application` while
    // the arguments of `restartRow` are worked out.
    m_application = application;
    QHBoxLayout* row = restartRow(*this, application.path.path, makeTexts(report, instanceCount));
    QWidget* content = row->parentWidget();

    auto* diagnose = new TessraGlassButton(MultiAppText::string("action.diagnose"), std::nullopt, std::nullopt, content);
    diagnose->setObjectName(QStringLiteral("multiApp.diagnose"));
    // The handler reads `m_application` at the click, not a copy taken here, so the signal carries
    // the application of the latest `show`.
    connect(diagnose, &QAbstractButton::clicked, this, [this] { emit diagnoseRequested(m_application); });
    row->addWidget(diagnose);
    auto* create = new TessraGlassButton(MultiAppText::string("action.createInstance"), TessraColors::accent(),
                                         std::nullopt, content);
    create->setObjectName(QStringLiteral("multiApp.createInstance"));
    // An application that no engine supports keeps its create button, but disabled, and the
    // tooltip gives the reason in place of the usual help.
    const bool creatable = !report.supportedEngines.empty();
    create->setEnabled(creatable);
    create->setToolTip(MultiAppText::string(creatable ? "help.createInstance" : "help.noEngine"));
    connect(create, &QAbstractButton::clicked, this, [this] { emit createRequested(m_application); });
    row->addWidget(create);
}

QWidget* MultiAppLibraryRow::makeTexts(const MultiAppCompatibilityReport& report, int instanceCount)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTextSpacing);

    auto* name = line(MultiAppText::plain(m_application.name), TessraFonts::system(14, QFont::DemiBold),
                      "multiApp.name", texts);
    auto* title = new TitleLineLayout(name);
    // The version has to go in before the first pill: its index is counted from the end of the
    // layout, so pills added earlier would shift its place.
    auto* version = line(MultiAppText::plain(m_application.displayVersion()), PageFonts::monospaced(11),
                         "multiApp.version", texts);
    version->setTone(TessraTextTone::secondary);
    // The version stands right after the name, before the pills.
    title->insertWidget(title->count() - 1, version, 0, Qt::AlignVCenter);
    // Zero instances give no pill at all rather than one that reads 0.
    if (instanceCount > 0)
        title->addPill(pill(MultiAppText::format("status.instanceCount", {instanceCount}), TessraColors::blue(scheme),
                            "multiApp.instanceCount", texts));
    column->addLayout(title);

    auto* identifier = line(MultiAppText::plain(m_application.bundleIdentifier), PageFonts::monospaced(11),
                            "multiApp.bundleIdentifier", texts);
    identifier->setTone(TessraTextTone::secondary);
    column->addWidget(identifier);
    column->addWidget(makeBadges(report, texts));
    return texts;
}

QWidget* MultiAppLibraryRow::makeBadges(const MultiAppCompatibilityReport& report, QWidget* parent)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* badges = new QWidget(parent);
    auto* row = new QHBoxLayout(badges);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kBadgeSpacing);
    row->addWidget(MultiAppRowParts::compatibilityBadge(report.grade, badges));
    // Added whatever the report lists as supported engines, so this pill can stand beside a
    // disabled create button.
    row->addWidget(pill(engineName(report.recommendedEngine), TessraColors::accent(), "multiApp.engine", badges));
    if (m_application.isSandboxed)
        row->addWidget(pill(QStringLiteral("Sandbox"), TessraColors::purple(scheme), "multiApp.sandbox", badges));
    if (m_application.structure.hasNestedComponents())
        row->addWidget(pill(MultiAppText::string("badge.nestedComponents"), TessraColors::orange(scheme),
                            "multiApp.nestedComponents", badges));
    QWidget* path = pathLabel(m_application.path.path, badges);
    // The stretch of 1 gives the path the width that the badges leave; the badges have no stretch
    // and so do not share in it.
    row->addWidget(path, 1);
    return badges;
}

} // namespace tessra
