/*
 * Edits and shows the model's search query, and launches the first match on Return. The model
 * holds the query: typing and the clear button write to it, and showQuery() brings the input,
 * placeholder and clear button in line when it reports a change. Colours are fixed into style
 * sheets and an icon, so applyColors() rebuilds them whenever the scheme changes, while the
 * magnifying glass is painted with the current scheme each time.
 */
#include "TessraLauncher/Grid/LauncherSearchField.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Grid/LauncherLaunch.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace tessra {
namespace {

constexpr int kSymbolSize = 15;
constexpr int kClearSize = 14;
constexpr int kTextSize = 16;

bool isDark()
{
    return TessraAppearance::shared().scheme() == TessraColorScheme::dark;
}

// White in dark and black in light, each with its own alpha: 0.75 in dark becomes 191 of 255.
QColor shade(bool dark, double darkAlpha, double lightAlpha)
{
    return dark ? QColor(255, 255, 255, static_cast<int>(darkAlpha * 255)) : QColor(0, 0, 0, static_cast<int>(lightAlpha * 255));
}

// Style sheet form with the alpha also on the 0 to 255 scale: black at 0.85 becomes
// rgba(0,0,0,216).
QString colorText(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

} // namespace

LauncherSearchField::LauncherSearchField(LauncherView& view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_input(new QLineEdit(this))
    , m_placeholder(new QLabel(this))
    , m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("launcher.searchField"));
    m_placeholder->setObjectName(QStringLiteral("launcher.searchPlaceholder"));
    m_placeholder->setText(QString::fromStdString(PluginText::string("search.placeholder", LauncherPlugin::pluginID)));
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setFont(TessraFonts::system(kTextSize));
    // Clicks on the placeholder reach the field under it.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_input->setObjectName(QStringLiteral("launcher.searchInput"));
    m_input->setFrame(false);
    m_input->setFont(TessraFonts::system(kTextSize));
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Giving focus to this widget puts the cursor in the input.
    setFocusProxy(m_input);
    // The placeholder was created after the input and would lie over it. Raised, the input is on
    // top, and its transparent background lets the placeholder show through.
    m_input->raise();

    m_clear->setObjectName(QStringLiteral("launcher.searchClear"));
    m_clear->setAutoRaise(true);
    // Clicking the clear button leaves the keyboard focus in the input, so typing can go on.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setAccessibleName(QStringLiteral("clear"));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));

    // textEdited reports the user's edits but not setText(), so showQuery() can write to the input
    // without sending the query back to the model.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) { m_view.model().setQuery(text.toStdString()); });
    connect(m_input, &QLineEdit::returnPressed, this, &LauncherSearchField::submitSearch);
    connect(m_clear, &QToolButton::clicked, this, &LauncherSearchField::clearSearch);
    connect(&m_view.model(), &LauncherModel::queryChanged, this, &LauncherSearchField::showQuery);
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &LauncherSearchField::applyColors);
    // The signals report later changes only, so both states are applied once by hand.
    applyColors();
    showQuery();
}

// Takes the front of the whole filtered list, whichever page is on show. With no match, Return
// does nothing.
void LauncherSearchField::submitSearch()
{
    const auto items = m_view.model().filteredItems();
    if (items.empty())
        return;
    LauncherLaunch::launch(m_view, items.front());
}

// Changes only the model; the input itself is emptied by showQuery().
void LauncherSearchField::clearSearch()
{
    m_view.model().setQuery("");
}

void LauncherSearchField::showQuery()
{
    const QString query = QString::fromStdString(m_view.model().query());
    // setText() moves the cursor to the end. Skipping it for equal text keeps the cursor in place
    // while the user types in the middle of the query.
    if (m_input->text() != query)
        m_input->setText(query);
    m_placeholder->setVisible(query.isEmpty());
    m_clear->setVisible(!query.isEmpty());
}

void LauncherSearchField::applyColors()
{
    const bool dark = isDark();
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                               .arg(colorText(shade(dark, 1.0, 0.85))));
    m_placeholder->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colorText(shade(dark, 0.75, 0.6))));
    // The icon is rendered in a fixed colour and for the current pixel ratio, so a new scheme
    // needs a new pixmap.
    m_clear->setIcon(QIcon(TessraSymbols::pixmap(QStringLiteral("xmark.circle.fill"), kClearSize, shade(dark, 0.45, 0.4),
                                                 devicePixelRatioF())));
    m_clear->setIconSize(QSize(kClearSize, kClearSize));
    update();
}

void LauncherSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Divides by 2.0 to keep half units: a height of 36 puts the symbol at 10.5. It starts at x =
    // 0, in the space resizeEvent() keeps free of the input.
    const QRectF symbol(0, (height() - kSymbolSize) / 2.0, kSymbolSize, kSymbolSize);
    TessraSymbols::paint(painter, symbol, QStringLiteral("magnifyingglass"), kSymbolSize, shade(isDark(), 0.65, 0.6),
                         devicePixelRatioF());
}

void LauncherSearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int left = kSymbolSize + kSpacing;
    const int clearWidth = kClearSize + 6;
    // The room for the clear button, 14 + 6 = 20 wide plus a gap, is kept even while it is hidden,
    // so the input's width does not jump when typing starts.
    const int inputWidth = width() - left - kSpacing - clearWidth;
    m_input->setGeometry(left, 0, inputWidth, height());
    m_placeholder->setGeometry(left + 2, 0, inputWidth, height());
    m_clear->setGeometry(width() - clearWidth, (height() - clearWidth) / 2, clearWidth, clearWidth);
}

} // namespace tessra
