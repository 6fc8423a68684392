#include "Tessra/Pages/SecurityFix/SecurityFixAppRow.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Pages/SecurityFix/SecurityFixText.h"
#include "TessraBuiltins/Qt/FileIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessra {

SecurityFixAppRow::SecurityFixAppRow(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_name(new TessraText(QString(), this))
    , m_path(new TessraText(QString(), this))
    , m_clear(new TessraPlainSymbolButton(QStringLiteral("xmark.circle.fill"), 16, this))
{
    setObjectName(QStringLiteral("securityFix.selectedApp"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    m_icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name->setObjectName(QStringLiteral("securityFix.selectedName"));
    m_name->setTextFont(TessraFonts::system(13, QFont::DemiBold));
    m_name->setMaximumLines(1);
    m_path->setObjectName(QStringLiteral("securityFix.selectedPath"));
    m_path->setTextFont(TessraFonts::caption());
    m_path->setTone(TessraTextTone::secondary);
    m_path->setMaximumLines(1);
    texts->addWidget(m_name);
    texts->addWidget(m_path);
    row->addLayout(texts, 1);
    m_clear->setObjectName(QStringLiteral("securityFix.clear"));
    m_clear->setToolTip(SecurityFixText::string("repair.clear"));
    m_clear->setAccessibleName(SecurityFixText::string("repair.clear"));
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(m_clear, &QAbstractButton::clicked, this, &SecurityFixAppRow::cleared);
}

QString SecurityFixAppRow::displayName(const std::filesystem::path& path)
{
    return QString::fromStdString(path.stem().string());
}

void SecurityFixAppRow::setPath(const std::filesystem::path& path)
{
    m_name->setText(displayName(path));
    m_path->setText(QString::fromStdString(path.string()));
    // The type's icon until the bundle's own picture is read, off the main thread.
    m_icon->setPixmap(FileIcons::typeIcon(path).pixmap(kIconSize, kIconSize));
    const qreal ratio = devicePixelRatioF();
    const int side = static_cast<int>(kIconSize * ratio);
    runAsync(
        this, [path, side] { return FileIcons::image(path, side); },
        [this, path, ratio](AsyncResult<QImage> result) {
            if (m_path->fullText() != QString::fromStdString(path.string()) || !result.hasValue() ||
                result.value().isNull())
                return;
            QPixmap pixmap = QPixmap::fromImage(std::move(result.value()));
            pixmap.setDevicePixelRatio(ratio);
            m_icon->setPixmap(pixmap);
        });
}

void SecurityFixAppRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(outline, TessraColors::withOpacity(TessraColors::primaryText(TessraAppearance::shared().scheme()), 0.05));
}

} // namespace tessra
