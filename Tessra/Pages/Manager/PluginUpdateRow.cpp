/*
 * Builds a row once from a Content snapshot and paints a faint plate behind it. The constructor
 * places the icon and the title block, then ends in one of three ways: a spinner, nothing, or the
 * update button, with busy winning over offersButton. No setter changes the row afterwards, so a
 * new state needs a new row. A press of the button only emits updateRequested(); starting the
 * update is left to whoever listens.
 */
#include "Tessra/Pages/Manager/PluginUpdateRow.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tessra {

using PageText::localized;
namespace {

constexpr int kIconSize = 26;
constexpr qreal kPlateRadius = 9;
constexpr qreal kPlateOpacity = 0.04;

// Makes a label of at most one line. `name` becomes its object name and is read as Latin-1.
TessraText* makeText(const QString& text, const QFont& font, TessraTextTone tone, const char* name, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    label->setMaximumLines(1);
    return label;
}

/// The name with its pills, over the versions line.
QWidget* makeTitleBlock(const PluginUpdateRow::Content& content, QWidget* parent)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* titleRow = new TitleLineLayout(makeText(content.name, TessraFonts::system(13, QFont::Medium),
                                                  TessraTextTone::primary, "updateName", block));
    // The two pills are independent of each other: an update that is both mandatory and
    // incompatible shows both, the mandatory one first.
    if (content.update.mandatory) {
        auto* pill = new StatusPill(localized("manager.updates.mandatory"), TessraColors::orange(scheme), block);
        pill->setObjectName(QStringLiteral("mandatoryPill"));
        titleRow->addPill(pill);
    }
    if (!content.update.compatible) {
        auto* pill = new StatusPill(localized("manager.updates.incompatible"), TessraColors::secondaryText(scheme), block);
        pill->setObjectName(QStringLiteral("incompatiblePill"));
        titleRow->addPill(pill);
    }
    column->addLayout(titleRow);

    // A current version of 1.2.0 and a latest version of 1.3.0 read "1.2.0 → 1.3.0".
    const QString versions = QString::fromStdString(content.update.currentVersion) + QStringLiteral(" \u2192 ")
                             + QString::fromStdString(content.update.latestVersion);
    column->addWidget(makeText(versions, PageFonts::monospaced(11), TessraTextTone::secondary, "updateVersions", block));
    return block;
}

} // namespace

PluginUpdateRow::PluginUpdateRow(const Content& content, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("updateRow-") + QString::fromStdString(content.update.id));
    // paintEvent() takes the plate's colour from the current scheme, so a change of appearance has
    // to bring a repaint.
    TessraAppearance::repaintOnChange(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);

    auto* icon = new PluginIconView(content.iconData, QStringLiteral("shippingbox"), kIconSize, TessraColors::accent(), this);
    icon->setObjectName(QStringLiteral("updateIcon"));
    row->addWidget(icon);
    // The stretch of 1 gives the title block all the spare width, which keeps the spinner or the
    // button at the far end of the row.
    row->addWidget(makeTitleBlock(content, this), 1);
    row->addSpacing(8);

    if (content.busy) {
        auto* spinner = new TessraProgressSpinner(16, this);
        spinner->setObjectName(QStringLiteral("updateSpinner"));
        row->addSpacing(8);
        row->addWidget(spinner);
        row->addSpacing(8);
        // Leaves m_button null, as it also stays when no button is offered, so callers of
        // updateButton() must check for null.
        return;
    }
    if (!content.offersButton)
        return;

    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const bool compatible = content.update.compatible;
    m_button = new TessraGlassButton(localized("action.update"),
                                     compatible ? TessraColors::accent() : TessraColors::secondaryText(scheme),
                                     std::nullopt, this);
    m_button->setObjectName(QStringLiteral("updateButton"));
    m_button->setFont(TessraFonts::system(11, QFont::DemiBold));
    // A compatible update can be pressed only while no plug-in is busy. An incompatible one stays
    // disabled either way and is also drawn at half opacity, so the two kinds of disabled button
    // look different.
    m_button->setEnabled(compatible && !content.anyBusy);
    if (!compatible) {
        auto* dim = new QGraphicsOpacityEffect(m_button);
        dim->setOpacity(kIncompatibleOpacity);
        // The button takes ownership of the effect.
        m_button->setGraphicsEffect(dim);
    }
    connect(m_button, &TessraGlassButton::clicked, this, &PluginUpdateRow::updateRequested);
    row->addWidget(m_button);
}

void PluginUpdateRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tint of the primary text colour at 4 percent, looked up at each paint so that it follows
    // the scheme.
    const QColor plate =
        TessraColors::withOpacity(TessraColors::primaryText(TessraAppearance::shared().scheme()), kPlateOpacity);
    TessraGlassSurface::fill(painter, rect(), TessraGlassShape::rounded(kPlateRadius), plate);
}

} // namespace tessra
