/*
 * Builds the footer as a button whose child widgets are placed by a layout but let the mouse
 * through. The constructor makes the parts, then fills them through `retranslate()` and
 * `setUpdateState()`. The last availability flag is kept, so a change of language can choose the
 * tooltip again without asking for the state. The button itself paints nothing but a focus ring.
 */
#include "Tessra/Window/SidebarFooter.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tessra {

namespace {

constexpr int kDotSide = 6;

/// The orange dot of a known newer release.
class UpdateDot final : public QWidget {
public:
    explicit UpdateDot(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kDotSide, kDotSide);
        // `paintEvent()` reads the scheme each time, so a change of appearance needs only a
        // repaint.
        TessraAppearance::repaintOnChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TessraColors::orange(TessraAppearance::shared().scheme()));
        painter.drawEllipse(QRectF(rect()));
    }
};

QString localized(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

} // namespace

SidebarFooter::SidebarFooter(QWidget* parent)
    : QAbstractButton(parent),
      m_version(new TessraText({}, this)),
      m_dot(new UpdateDot(this)),
      m_spinner(new TessraProgressSpinner(12, this)),
      m_pluginAPI(new TessraText({}, this))
{
    setObjectName(QStringLiteral("sidebarFooter"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 10, 18, 10);
    column->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    m_version->setObjectName(QStringLiteral("sidebarVersion"));
    m_version->setTextFont(TessraFonts::system(11, QFont::Medium));
    m_version->setTone(TessraTextTone::secondary);
    m_version->setMaximumLines(1);
    line->addWidget(m_version);
    m_dot->setObjectName(QStringLiteral("sidebarUpdateDot"));
    line->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_spinner->setObjectName(QStringLiteral("sidebarUpdateSpinner"));
    line->addWidget(m_spinner, 0, Qt::AlignVCenter);
    line->addStretch(1);
    column->addLayout(line);

    m_pluginAPI->setObjectName(QStringLiteral("sidebarPluginAPI"));
    m_pluginAPI->setTextFont(TessraFonts::system(10));
    m_pluginAPI->setTone(TessraTextTone::tertiary);
    m_pluginAPI->setMaximumLines(1);
    column->addWidget(m_pluginAPI);

    // The search covers nested children too, so a click on a text, the dot or the spinner lands on
    // the button. A part created after this loop has to get the attribute itself.
    for (QWidget* part : findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    retranslate();
    // Child widgets appear with their parent unless hidden, so the dot and the spinner are
    // switched off here.
    setUpdateState(false, false);
}

void SidebarFooter::retranslate()
{
    m_version->setText(QString::fromStdString(L10n::format(
        "sidebar.versionBuild", {TessraBuildInfo::bundleVersion(), std::to_string(TessraBuildInfo::bundleBuild())})));
    m_pluginAPI->setText(QString::fromStdString(
        L10n::format("sidebar.pluginAPI", {std::to_string(TessraBuildInfo::pluginAPIVersion)})));
    // The button has no text of its own; assistive tools get the version line as its name.
    setAccessibleName(m_version->fullText());
    setToolTip(localized(m_updateAvailable ? "appUpdate.availableShort" : "appUpdate.check"));
}

void SidebarFooter::setUpdateState(bool updateAvailable, bool checking)
{
    m_updateAvailable = updateAvailable;
    m_dot->setVisible(updateAvailable);
    m_spinner->setVisible(checking);
    setToolTip(localized(updateAvailable ? "appUpdate.availableShort" : "appUpdate.check"));
}

bool SidebarFooter::showsUpdateDot() const
{
    // `isHidden()` tells the state set on the dot itself. `isVisible()` would be false as long as
    // the window is not on screen.
    return !m_dot->isHidden();
}

bool SidebarFooter::showsSpinner() const
{
    return !m_spinner->isHidden();
}

QSize SidebarFooter::sizeHint() const
{
    // With the fixed vertical size policy this hint, margins included, is the footer's height.
    return layout()->sizeHint();
}

void SidebarFooter::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(TessraColors::withOpacity(TessraColors::accent(), 0.6), 1.5));
    // The inset keeps the whole stroke inside the widget: half of the 1.5 wide pen, 0.75, falls
    // outside the path, and the smallest inset is 2.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 6, 6);
}

} // namespace tessra
