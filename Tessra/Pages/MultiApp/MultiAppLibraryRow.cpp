#include "Tessra/Pages/MultiApp/MultiAppLibraryRow.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/Manager/MiddleElidedLabel.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kPadding = 14;
constexpr int kCornerRadius = 12;
constexpr int kSpacing = 14;
constexpr int kTextSpacing = 5;
constexpr int kBadgeSpacing = 6;
constexpr int kIconSide = 64;

using MultiAppRowParts::line;
using MultiAppRowParts::pill;

} // namespace

MultiAppLibraryRow::MultiAppLibraryRow(QWidget* parent) : TessraGlassPanel(kCornerRadius, std::nullopt, true, parent)
{
    body()->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    setObjectName(QStringLiteral("multiApp.libraryRow"));
}

void MultiAppLibraryRow::show(const MultiAppApplication& application, const MultiAppCompatibilityReport& report,
                              int instanceCount)
{
    m_application = application;
    while (QLayoutItem* item = body()->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(MultiAppRowParts::applicationIcon(QString::fromStdString(application.path.path.string()), kIconSide,
                                                     content));
    QWidget* texts = makeTexts(report, instanceCount);
    texts->setParent(content);
    row->addWidget(texts, 1);

    auto* diagnose = new TessraGlassButton(MultiAppText::string("action.diagnose"), std::nullopt, std::nullopt, content);
    diagnose->setObjectName(QStringLiteral("multiApp.diagnose"));
    connect(diagnose, &QAbstractButton::clicked, this, [this] { emit diagnoseRequested(m_application); });
    row->addWidget(diagnose);
    auto* create = new TessraGlassButton(MultiAppText::string("action.createInstance"), TessraColors::accent(),
                                         std::nullopt, content);
    create->setObjectName(QStringLiteral("multiApp.createInstance"));
    const bool creatable = !report.supportedEngines.empty();
    create->setEnabled(creatable);
    create->setToolTip(MultiAppText::string(creatable ? "help.createInstance" : "help.noEngine"));
    connect(create, &QAbstractButton::clicked, this, [this] { emit createRequested(m_application); });
    row->addWidget(create);
    body()->addWidget(content);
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
    auto* version = line(MultiAppText::plain(m_application.displayVersion()), PageFonts::monospaced(11),
                         "multiApp.version", texts);
    version->setTone(TessraTextTone::secondary);
    // The version stands right after the name, before the pills.
    title->insertWidget(title->count() - 1, version, 0, Qt::AlignVCenter);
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
    row->addWidget(pill(QString::fromUtf8(localizedName(report.recommendedEngine).data(),
                                          static_cast<qsizetype>(localizedName(report.recommendedEngine).size())),
                        TessraColors::accent(), "multiApp.engine", badges));
    if (m_application.isSandboxed)
        row->addWidget(pill(QStringLiteral("Sandbox"), TessraColors::purple(scheme), "multiApp.sandbox", badges));
    if (m_application.structure.hasNestedComponents())
        row->addWidget(pill(MultiAppText::string("badge.nestedComponents"), TessraColors::orange(scheme),
                            "multiApp.nestedComponents", badges));
    auto* path = new MiddleElidedLabel(badges);
    path->setObjectName(QStringLiteral("multiApp.path"));
    path->setFont(PageFonts::monospaced(10));
    QPalette palette = path->palette();
    palette.setColor(QPalette::WindowText, TessraColors::tertiaryText(scheme));
    path->setPalette(palette);
    path->setFullText(MultiAppText::plain(m_application.path.path.string()));
    row->addWidget(path, 1);
    return badges;
}

} // namespace tessra
