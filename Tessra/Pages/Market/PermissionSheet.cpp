/*
 * Builds a dialog from one permission request and passes the user's approval to the model. The
 * constructor stacks header, explanation and one row per declaration in a scroll area, with a
 * divider and the buttons fixed below it. The grant button and the keypad's Enter lead to
 * `grant()`, which approves and then accepts, while the cancel button rejects. Both endings pass
 * through `done()`, which clears the model's pending request if it is still the one shown. Rows,
 * wording and approval all read the sheet's own request, not the model's current one.
 */
#include "Tessra/Pages/Market/PermissionSheet.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/SheetLayout.h"
#include "Tessra/Pages/Market/MarketText.h"
#include "Tessra/Pages/Market/PermissionText.h"
#include "Tessra/Pages/Market/RiskBadge.h"
#include "Tessra/Pages/Market/SheetButtons.h"
#include "Tessra/Pages/Market/SheetScrollArea.h"
#include "TessraCore/Foundation/L10n.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kMargin = 24;
constexpr int kSpacing = 16;

} // namespace

// `request` is moved into `m_request`, so the body and the helpers must read the member; the
// parameter's content is unspecified after the move.
PermissionSheet::PermissionSheet(TessraAppModel* model, TessraAppModel::PermissionRequest request, QWidget* parent)
    : QDialog(parent), m_model(model), m_request(std::move(request))
{
    setObjectName(QStringLiteral("permissionSheet"));
    // Qt applies a changed modality only to a hidden window, so this has to be set before the
    // sheet is shown.
    setWindowModality(Qt::WindowModal);
    // The sheet is as high as its content, at a fixed width.
    QVBoxLayout* stack = SheetLayout::fixedWidthColumn(*this, kWidth, kMargin, kSpacing).stack;

    // Everything above the buttons scrolls when the sheet would outgrow its screen.
    auto* scroll = new SheetScrollArea(kWidth - 2 * kMargin, kSpacing);
    QVBoxLayout* bodyStack = scroll->body();
    bodyStack->addWidget(makeHeader());
    bodyStack->addWidget(MarketText::label(MarketText::host("components.permission.explanation"),
                                           TessraFonts::callout(), TessraTextTone::secondary, 0,
                                           "permissionExplanation"));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(10);
    for (const PluginPermissionDeclaration& declaration : m_request.permissions)
        rows->addWidget(makeRow(declaration));
    bodyStack->addLayout(rows);
    stack->addWidget(scroll);
    auto* divider = new TessraDivider;
    stack->addWidget(divider);
    // Made before the scroll area is fitted, because the height of the buttons is part of that
    // sum.
    QWidget* buttons = makeButtons();
    stack->addWidget(buttons);
    // What is left for the scroll area once the two margins, the two gaps between the three
    // stacked parts, the divider and the buttons are taken off. With a limit of 800, a divider of
    // 1 and buttons of 36 that is 800 - 48 - 32 - 1 - 36 = 683. Another part in `stack` needs its
    // height and one more `kSpacing` subtracted here.
    scroll->fitHeight(SheetScrollArea::heightLimit(parent) - 2 * kMargin - 2 * kSpacing
                      - divider->sizeHint().height() - buttons->sizeHint().height());

    // The Return key's shortcut is on the Grant button; the keypad's Enter grants too.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    connect(enter, &QShortcut::activated, this, &PermissionSheet::grant);
}

void PermissionSheet::done(int result)
{
    QDialog::done(result);
    // Compares ids because the model may hold a newer request by now: if A is shown and B is
    // pending, B stays. An already empty request is left alone.
    if (const auto& current = m_model->permissionRequest(); current && current->id == m_request.id)
        m_model->setPermissionRequest(std::nullopt);
}

void PermissionSheet::grant()
{
    // Approval comes before `accept()`, since accepting runs `done()`, which clears the pending
    // request.
    m_model->approvePermissionRequest(m_request);
    accept();
}

QWidget* PermissionSheet::makeHeader()
{
    const char* title = m_request.isUpdate ? "components.permission.updateTitle" : "components.permission.installTitle";
    return SheetLayout::header(
        new TessraSymbolView(QStringLiteral("lock.shield"), 26, &TessraColors::orange),
        MarketText::label(MarketText::host(title), TessraFonts::system(15, QFont::Bold), TessraTextTone::primary, 0,
                          "sheetTitle"),
        MarketText::label(QString::fromStdString(m_request.name), TessraFonts::system(TessraFonts::kBody),
                          TessraTextTone::secondary, 2, "sheetPluginName"));
}

QWidget* PermissionSheet::makeRow(const PluginPermissionDeclaration& declaration)
{
    auto* row = new TessraGlassPanel(8, std::nullopt, false);
    row->setObjectName(QStringLiteral("permissionRow"));
    row->setProperty("capability", QString::fromStdString(declaration.id));
    row->body()->setContentsMargins(10, 10, 10, 10);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // The badge sits in a cell of the same width for each risk, so the texts of all rows start at
    // the same x.
    line->addWidget(RiskBadge::inColumn(declaration.risk), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(MarketText::label(QString::fromStdString(PermissionText::capabilityName(declaration.id)),
                              TessraFonts::system(13, QFont::DemiBold), TessraTextTone::primary, 0, "capabilityName"));
    texts->addWidget(MarketText::label(QString::fromStdString(declaration.id), MarketText::monospaced(11),
                              TessraTextTone::secondary, 0, "capabilityID"));
    texts->addWidget(MarketText::label(QString::fromStdString(PermissionText::reason(declaration, m_request.pluginID)),
                              TessraFonts::system(12), TessraTextTone::secondary, 0, "capabilityReason"));
    line->addLayout(texts, 1);
    row->body()->addWidget(content);
    return row;
}

QWidget* PermissionSheet::makeButtons()
{
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    QAbstractButton* cancel = SheetButtons::cancel();
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    const char* grantKey = m_request.isUpdate ? "components.permission.grantUpdate" : "components.permission.grantInstall";
    QAbstractButton* grantButton = SheetButtons::prominent(MarketText::host(grantKey), QStringLiteral("checkmark.shield.fill"));
    grantButton->setObjectName(QStringLiteral("grantButton"));
    // Set on the finished button, because a later `setText()` would replace the shortcut with the
    // text's mnemonic.
    grantButton->setShortcut(QKeySequence(Qt::Key_Return));
    connect(grantButton, &QAbstractButton::clicked, this, &PermissionSheet::grant);
    // Equal stretch and expanding width share the line evenly: 480 - 48 - 10 leaves 422, so 211
    // each as long as both captions fit.
    for (QAbstractButton* button : {cancel, grantButton}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->addWidget(button, 1);
    }
    return buttons;
}

} // namespace tessra
