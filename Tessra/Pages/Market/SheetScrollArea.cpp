#include "Tessra/Pages/Market/SheetScrollArea.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {
namespace {

// Room the window manager's frame and the sheet's own edges take on the screen.
constexpr int kScreenMargin = 48;
constexpr int kMinimumHeight = 80;

} // namespace

SheetScrollArea::SheetScrollArea(int width, int spacing, QWidget* parent)
    : QScrollArea(parent), m_width(width), m_body(new QVBoxLayout(new QWidget))
{
    QWidget* content = m_body->parentWidget();
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(spacing);
    setObjectName(QStringLiteral("sheetScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    setWidget(content);
    setFixedWidth(width);
}

int SheetScrollArea::heightLimit(const QWidget* parent)
{
    const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    if (screen == nullptr)
        return QWIDGETSIZE_MAX;
    return std::max(kMinimumHeight, screen->availableGeometry().height() - kScreenMargin);
}

void SheetScrollArea::fitHeight(int maximumHeight)
{
    QWidget* content = widget();
    const int natural = content->hasHeightForWidth() ? content->heightForWidth(m_width) : content->sizeHint().height();
    setFixedHeight(std::clamp(natural, std::min(kMinimumHeight, natural), std::max(kMinimumHeight, maximumHeight)));
}

} // namespace tessra
