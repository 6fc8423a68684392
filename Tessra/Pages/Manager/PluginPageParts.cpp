/*
 * Builds widgets already wired to the model and hands them back, keeping no state of its own.
 * Clicks use the model as the connection's context and model changes use the button, so a
 * connection ends when either side is destroyed.
 */
#include "Tessra/Pages/Manager/PluginPageParts.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageText.h"

#include <QScrollArea>

namespace tessra::PluginPageParts {

using PageText::localized;

QScrollArea* makeScrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // setWidget() switches the content's background filling on, so it has to be switched off after
    // that call, not before.
    content->setAutoFillBackground(false);
    return scroll;
}

TessraGlassActionButton* makeUpdateAllButton(TessraAppModel& model, QWidget* parent)
{
    auto* button = new TessraGlassActionButton(localized("action.updateAll"), QStringLiteral("arrow.down.circle"),
                                               TessraColors::accent(), true, parent);
    button->setObjectName(QStringLiteral("updateAllButton"));
    button->setToolTip(localized("action.updateAll"));
    QObject::connect(button, &TessraGlassActionButton::clicked, &model, [&model] { model.updateAll(); });
    // Reads both lists afresh on either signal, so the order in which the signals arrive does not
    // matter. With two updates listed and one plug-in busy, the button is visible but disabled.
    const auto follow = [button, &model] {
        button->setVisible(!model.updates().empty());
        button->setEnabled(model.busy().empty());
    };
    QObject::connect(&model, &TessraAppModel::updatesChanged, button, follow);
    QObject::connect(&model, &TessraAppModel::busyChanged, button, follow);
    // Sets the state the button starts with, since the signals report only later changes.
    follow();
    return button;
}

ContentUnavailableView* makeMarketEmptyState(TessraAppModel& model, const char* titleKey, const QString& systemImage,
                                             const char* descriptionKey, const char* actionKey, int height,
                                             QWidget* parent)
{
    auto* empty = new ContentUnavailableView(localized(titleKey), systemImage, localized(descriptionKey), parent);
    empty->setFixedHeight(height);
    auto* toMarket = new TessraGlassButton(localized(actionKey), TessraColors::accent(), std::nullopt, empty);
    toMarket->setObjectName(QStringLiteral("emptyStateAction"));
    QObject::connect(toMarket, &TessraGlassButton::clicked, &model,
                     [&model] { model.setSelection({TessraAppModel::Selection::Page::market, {}}); });
    empty->addAction(toMarket);
    return empty;
}

} // namespace tessra::PluginPageParts
