#include "Tessra/Shell/AboutDialog.h"

#include "InterfaceKit/TessraUICore/TessraGlassButton.h"

#include "Tessra/Shell/ApplicationIcon.h"
#include "Tessra/Shell/LocalizedString.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace tessra {
namespace {

constexpr int kIconSize = 64;
constexpr int kNamePixelSize = 18;
constexpr int kMinimumWidth = 320;
// Room the window manager takes beside the title for its buttons.
constexpr int kTitleBarButtonsWidth = 160;

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setTextFormat(Qt::PlainText);
    result->setAlignment(Qt::AlignHCenter);
    return result;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(localizedString("menu.about"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(ApplicationIcon::icon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignHCenter);

    auto* name = label(QStringLiteral("Tessra"), "aboutName", this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(kNamePixelSize);
    name->setFont(bold);

    // The version of the bundle the program runs from, as the updater compares it.
    const auto version = L10n::format("menu.about.version",
        {TessraBuildInfo::bundleVersion(), std::to_string(TessraBuildInfo::bundleBuild())});

    auto* close = new TessraGlassButton(localizedString("action.close"), std::nullopt, std::nullopt, this);
    close->setObjectName(QStringLiteral("aboutCloseButton"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(label(QString::fromStdString(version), "aboutVersion", this));
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Wide enough that the window manager shows the whole title.
    setMinimumWidth(std::max(kMinimumWidth, fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarButtonsWidth));
    setMinimumHeight(layout->sizeHint().height());
    resize(minimumSize());
}

} // namespace tessra
