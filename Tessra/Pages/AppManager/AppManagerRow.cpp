/*
 * Builds one application's card so that it can be filled again: setContent replaces the
 * application, size, icon and actions of an existing card. Icon and texts sit in a layout, while
 * the capsule of buttons floats above them and is placed by hand. Pointer entry and exit both go
 * through setHovered, which runs one fade in either direction. Clicks, on the buttons or on the
 * card itself, reach the actions set last.
 */
#include "Tessra/Pages/AppManager/AppManagerRow.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraGlassControl.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/ElidedLabel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace tessra {
namespace {

constexpr int kButtonSide = 24;
constexpr int kSymbolSize = 13;
constexpr int kCapsuleInset = 10;
constexpr auto kFadeDuration = std::chrono::milliseconds(120);

/// A borderless round symbol button on a faint circle of the primary colour.
class RoundSymbolButton final : public TessraGlassControl {
public:
    RoundSymbolButton(QString symbol, bool destructive, QWidget* parent)
        : TessraGlassControl(parent)
        , m_symbol(std::move(symbol))
        , m_destructive(destructive)
    {
        setFixedSize(kButtonSide, kButtonSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TessraColorScheme scheme = TessraAppearance::shared().scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TessraColors::withOpacity(TessraColors::primaryText(scheme), isDown() ? 0.14 : 0.06));
        painter.drawEllipse(QRectF(rect()));
        const QColor color = m_destructive ? TessraColors::red(scheme) : TessraColors::secondaryText(scheme);
        TessraSymbols::paint(painter, rect(), m_symbol, kSymbolSize, color, devicePixelRatioF());
    }

private:
    QString m_symbol;
    bool m_destructive;
};

} // namespace

AppManagerRow::AppManagerRow(QWidget* parent)
    : TessraGlassPanel(12, std::nullopt, true, parent)
    , m_icon(new QLabel(this))
{
    setObjectName(QStringLiteral("appManagerRow"));
    // kHeight is the icon's 44 plus the 12 above and below it, 68 in all, so a change to the
    // vertical margins below has to be made there too.
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_icon->setObjectName(QStringLiteral("appIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addStretch(1);
    m_name = makeElidedLabel(QString(), 1, TessraFonts::system(13.5, QFont::DemiBold), TessraTextTone::primary, this);
    m_name->setObjectName(QStringLiteral("appName"));
    texts->addWidget(m_name);
    m_sub = new TessraText(QString(), this);
    m_sub->setObjectName(QStringLiteral("appSubLine"));
    m_sub->setTextFont(TessraFonts::system(11));
    m_sub->setTone(TessraTextTone::secondary);
    m_sub->setMaximumLines(1);
    texts->addWidget(m_sub);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    body()->addLayout(row);

    // A child of the card but not an item of its layout, so showing it covers the end of the texts
    // instead of pushing them aside.
    m_capsule = new TessraGlassCapsule(std::nullopt, false, this);
    m_capsule->setObjectName(QStringLiteral("appActions"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->setSpacing(4);
    buttons->addWidget(makeButton(QStringLiteral("play.circle"), "action.open", false, &Actions::onOpen));
    buttons->addWidget(makeButton(QStringLiteral("magnifyingglass"), "action.reveal", false, &Actions::onReveal));
    buttons->addWidget(makeButton(QStringLiteral("info.circle"), "action.detail", false, &Actions::onDetail));
    buttons->addWidget(makeButton(QStringLiteral("trash"), "action.trash", true, &Actions::onTrash));
    static_cast<TessraGlassCapsule*>(m_capsule)->body()->addLayout(buttons);
    m_capsule->adjustSize();
    m_capsuleOpacity = new QGraphicsOpacityEffect(m_capsule);
    m_capsuleOpacity->setOpacity(0);
    m_capsule->setGraphicsEffect(m_capsuleOpacity);
    // Hidden as well as transparent: an opacity of 0 alone would leave the buttons open to clicks.
    m_capsule->hide();

    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(static_cast<int>(kFadeDuration.count()));
    m_fade->setEasingCurve(TessraMotion::easeOut());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_capsuleOpacity->setOpacity(value.toReal());
    });
    // Stopping a fade midway does not emit finished, so this runs when a fade reaches its end. The
    // test keeps the capsule after a fade in and removes it after a fade out.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_hovered)
            m_capsule->hide();
    });
}

// The button remembers which member of Actions to call, not the function itself, so it follows a
// later setContent without a new connection. m_capsule has to exist already, as it becomes the
// parent.
QAbstractButton* AppManagerRow::makeButton(const QString& symbol, const char* helpKey, bool destructive,
                                           std::function<void()> Actions::*action)
{
    auto* button = new RoundSymbolButton(symbol, destructive, m_capsule);
    button->setObjectName(QString::fromLatin1(helpKey));
    const QString help = AppManagerText::string(helpKey);
    // Rich text with white-space:pre keeps the tooltip on one line; the help is escaped so that an
    // ampersand, for instance, is not read as markup.
    button->setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(help.toHtmlEscaped()));
    button->setAccessibleName(help);
    connect(button, &QAbstractButton::clicked, this, [this, action] {
        // The action may rebuild the grid, which takes this card away: call a copy.
        if (const std::function<void()> call = m_actions.*action)
            call();
    });
    return button;
}

void AppManagerRow::setContent(const ManagedApplication& app, std::optional<std::int64_t> size, const QPixmap& icon,
                               Actions actions)
{
    m_actions = std::move(actions);
    // Name and version are compared while m_app still holds the previous application, so m_app
    // must not be assigned before both tests.
    if (app.path != m_app.path || app.name != m_app.name)
        setElidedText(*m_name, QString::fromStdString(app.name));
    const bool versionChanged = app.version != m_app.version;
    m_app = app;
    // A new card given an application without version or size matches its initial state, so only
    // the test for an empty text gives it its first sub-line.
    if (versionChanged || size != m_size || m_sub->fullText().isEmpty()) {
        m_size = size;
        m_sub->setText(subLine());
    }
    setIcon(icon);
}

void AppManagerRow::setSize(std::optional<std::int64_t> size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_sub->setText(subLine());
}

void AppManagerRow::setIcon(const QPixmap& icon)
{
    m_icon->setPixmap(icon);
}

QString AppManagerRow::subLine() const
{
    QStringList parts;
    if (!m_app.version.empty())
        parts << AppManagerText::string("version") + QLatin1Char(' ') + QString::fromStdString(m_app.version);
    // A measured size of 0 is still a size and is shown as a byte count; only a missing one reads
    // as being calculated.
    parts << (m_size ? ByteCountText::file(*m_size) : AppManagerText::string("size.calculating"));
    // The parts stand apart as the design's 6 points do.
    return parts.join(QStringLiteral("  "));
}

void AppManagerRow::enterEvent(QEnterEvent* event)
{
    TessraGlassPanel::enterEvent(event);
    setHovered(true);
}

void AppManagerRow::leaveEvent(QEvent* event)
{
    TessraGlassPanel::leaveEvent(event);
    setHovered(false);
}

void AppManagerRow::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, so the left release that
    // follows is not a click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AppManagerRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the action runs, since the action may take this card away.
    m_pressed = false;
    event->accept();
    if (clicked) {
        if (const std::function<void()> detail = m_actions.onDetail)
            detail();
    }
}

void AppManagerRow::resizeEvent(QResizeEvent* event)
{
    TessraGlassPanel::resizeEvent(event);
    placeCapsule();
}

void AppManagerRow::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered) {
        placeCapsule();
        m_capsule->show();
        m_capsule->raise();
    }
    m_fade->stop();
    // Starts from the opacity reached so far: leaving at 0.4 fades from 0.4 to 0, without a jump
    // to 1 first.
    m_fade->setStartValue(m_capsuleOpacity->opacity());
    m_fade->setEndValue(hovered ? 1.0 : 0.0);
    m_fade->start();
}

void AppManagerRow::placeCapsule()
{
    // With a card 300 wide and a hint of 130 by 32, x is 300 - 10 - 130 = 160 and y is (68 - 32) /
    // 2 = 18.
    const QSize size = m_capsule->sizeHint();
    m_capsule->setGeometry(width() - kCapsuleInset - size.width(), (height() - size.height()) / 2, size.width(),
                           size.height());
}

} // namespace tessra
