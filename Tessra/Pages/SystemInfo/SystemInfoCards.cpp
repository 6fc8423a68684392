/*
 * Turns a system snapshot into three glass cards: a hero with picture, name and key figures, a row
 * of overview tiles, and a two-column list of details. Each public function makes its panel
 * through card(), fills a horizontal layout with widgets from the helpers, and hands that layout
 * to the panel's body last. The details card first gathers its content as plain Group and Row
 * values, then builds widgets from them. Missing snapshot values either drop their element or show
 * a replacement text. Figures and colours are read while a card is built, so a card shows the
 * snapshot and colour scheme of that moment.
 */
#include "Tessra/Pages/SystemInfo/SystemInfoCards.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/SystemInfo/OverviewTile.h"
#include "Tessra/Pages/SystemInfo/SystemInfoFigures.h"
#include "Tessra/Pages/SystemInfo/SystemInfoText.h"
#include "TessraBuiltins/Qt/FileIcons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tessra::SystemInfoCards {
namespace {

constexpr qreal kCardRadius = 16;
// In logical pixels; the pixmaps multiply it by the device pixel ratio, so a ratio of 2 gives 280
// by 192 device pixels.
constexpr QSize kArtworkSize{140, 96};
constexpr qreal kArtworkRadius = 12;
// Used for the overview's dividers alone; the details card lets its divider follow the height of
// the row.
constexpr int kDividerHeight = 62;

// Snapshot strings are read as UTF-8, which is what fromStdString expects.
QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

TessraColorScheme scheme()
{
    return TessraAppearance::shared().scheme();
}

// Callers add their content to body(), whose margins are set here, so a card's inner spacing comes
// from the margin argument. The panel belongs to the given parent.
TessraGlassPanel* card(QWidget* parent, int margin)
{
    auto* panel = new TessraGlassPanel(kCardRadius, std::nullopt, false, parent);
    panel->body()->setContentsMargins(margin, margin, margin, margin);
    return panel;
}

TessraText* label(const QString& value, const QFont& font, TessraTextTone tone, QWidget* parent)
{
    auto* shown = new TessraText(value, parent);
    shown->setTextFont(font);
    shown->setTone(tone);
    return shown;
}

/// The picture scaled to fit the artwork's rectangle, on rounded corners.
QPixmap roundedArtwork(const QImage& image, qreal ratio)
{
    // Painting here is in device pixels, because the pixmap gets its ratio only at the end; that
    // is why the corner radius is multiplied by the ratio too.
    const QSize pixels = kArtworkSize * ratio;
    const QImage fitted = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap result(pixels);
    // A new pixmap has undefined content, and the strips beside a picture of another shape are
    // never painted, so they must be cleared first.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // Centres the fitted picture. At ratio 2 a square image becomes 192 by 192 within 280 by 192,
    // so it starts at x = (280 - 192) / 2 = 44 and y = 0.
    const QRectF target(QPointF((pixels.width() - fitted.width()) / 2.0, (pixels.height() - fitted.height()) / 2.0),
                        QSizeF(fitted.size()));
    // The clip follows the picture's own rectangle and not the full artwork area, so the corners
    // are rounded even when the picture leaves room at the sides.
    clip.addRoundedRect(target, kArtworkRadius * ratio, kArtworkRadius * ratio);
    painter.setClipPath(clip);
    painter.drawImage(target, fitted);
    painter.end();
    // Set after painting, it makes the finished pixmap measure 140 by 96 logical pixels again. Set
    // earlier, it would scale the device coordinates used above a second time.
    result.setDevicePixelRatio(ratio);
    return result;
}

// Unlike roundedArtwork(), this sets the ratio before painting, so the rectangle and radius stay
// in logical pixels and the painter scales them. The symbol painter gets the ratio as a separate
// argument.
QPixmap placeholderArtwork(qreal ratio)
{
    QPixmap result(kArtworkSize * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TessraColors::withOpacity(TessraColors::primaryText(scheme()), 0.05));
    const QRectF area(QPointF(0, 0), QSizeF(kArtworkSize));
    painter.drawRoundedRect(area, kArtworkRadius, kArtworkRadius);
    TessraSymbols::paint(painter, area, QStringLiteral("laptopcomputer"), 38, TessraColors::secondaryText(scheme()), ratio);
    return result;
}

// Returns a label of fixed size in both cases, so the hero's layout does not depend on whether a
// picture exists. The object name tells the two cases apart.
QWidget* artwork(const SystemInfoSnapshot& snapshot, QWidget* parent)
{
    auto* view = new QLabel(parent);
    view->setFixedSize(kArtworkSize);
    const qreal ratio = parent->devicePixelRatioF();
    // Asks for 280, twice the logical width. No URL and an image that comes back null both lead to
    // the placeholder, so roundedArtwork() never gets a null image.
    const QImage image = snapshot.artworkURL ? FileIcons::image(*snapshot.artworkURL, 2 * kArtworkSize.width())
                                             : QImage();
    if (image.isNull()) {
        view->setObjectName(QStringLiteral("hero.placeholder"));
        view->setPixmap(placeholderArtwork(ratio));
        return view;
    }
    view->setObjectName(QStringLiteral("hero.artwork"));
    view->setPixmap(roundedArtwork(image, ratio));
    auto* shadow = new QGraphicsDropShadowEffect(view);
    // An alpha of 31 out of 255 is about 12 percent black. The placeholder returns earlier and has
    // no shadow.
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    view->setGraphicsEffect(shadow);
    return view;
}

// labelKey picks the translated caption, while name becomes the object name of the box. The left
// margin of 18 lies inside the minimum width of 58, so at least 40 remain for the text, and it
// also keeps neighbouring figures apart.
QWidget* figure(const char* labelKey, const QString& value, const char* name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(58);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 0, 0, 0);
    column->setSpacing(3);
    auto* title = label(SystemInfoText::string(labelKey), TessraFonts::system(10), TessraTextTone::secondary, box);
    title->setAlignment(Qt::AlignRight);
    column->addWidget(title, 0, Qt::AlignRight);
    auto* shown = label(value, TessraFonts::system(13, QFont::Medium), TessraTextTone::primary, box);
    shown->setObjectName(QStringLiteral("figureValue"));
    shown->setMaximumLines(1);
    // Aligns the text within its label; the alignment passed to addWidget places the label within
    // the column. Both are needed for caption and value to share a right edge.
    shown->setAlignment(Qt::AlignRight);
    column->addWidget(shown, 0, Qt::AlignRight);
    return box;
}

QWidget* verticalDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFixedWidth(1);
    // A plain QWidget paints its palette's Window colour only with this flag on; without it the
    // line would not show.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, TessraColors::separator(scheme()));
    line->setPalette(colours);
    return line;
}

// Adds the sign without clamping or scaling, so the caller passes a whole percentage: 42 gives
// "42%".
QString percentText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

// labelKey ends up as the object name of the line, while label is the text already translated for
// display.
struct Row {
    QString labelKey;
    QString label;
    QString value;
};

// titleKey and symbol are bare pointers, so they must outlive the group; groups() passes string
// literals.
struct Group {
    const char* titleKey;
    const char* symbol;
    QColor tint;
    std::vector<Row> rows;
};

Row row(const char* key, const QString& value)
{
    return {QString::fromLatin1(key), SystemInfoText::string(key), value};
}

// Only an absent value is replaced; a present but empty string is shown as it is.
QString orNotConnected(const std::optional<std::string>& value)
{
    return value ? text(*value) : SystemInfoText::string("value.notConnected");
}

// The order of the result is a contract with details(), which puts groups 0 and 1 in the left
// column and 2 and 3 in the right one. Adding or moving a group means changing the indices there.
std::vector<Group> groups(const SystemInfoSnapshot& snapshot)
{
    const SystemInfoSnapshot::Texts& values = SystemInfoText::snapshotTexts();
    std::vector<Row> display;
    // The point width decides whether a display counts as detected. Without it the group has a
    // single row; with it there are two to four, as pixels and refresh rate are added only when
    // known.
    if (!snapshot.displayPointWidth) {
        display.push_back(row("row.display", SystemInfoText::string("value.notDetected")));
    } else {
        // A detected display with no count is shown as one.
        display.push_back(row("row.displayCount", SystemInfoText::format("value.units", {snapshot.displayCount.value_or(1)})));
        display.push_back(row("row.resolution", text(snapshot.displayResolutionText(values))));
        if (const auto pixels = snapshot.displayPixelsText(values))
            display.push_back(row("row.pixels", text(*pixels)));
        if (const auto refresh = snapshot.displayRefreshText())
            display.push_back(row("row.refreshRate", text(*refresh)));
    }
    // Interface and address rows are present even when offline, with the text for no connection,
    // while the gateway row is left out when unknown. The IPv4 row is built by hand because its
    // label is a fixed name and not a text from the table.
    std::vector<Row> network{row("row.interface", orNotConnected(snapshot.networkInterface)),
                             {QStringLiteral("row.ipv4"), QStringLiteral("IPv4"), orNotConnected(snapshot.primaryIPv4)}};
    if (snapshot.networkGateway)
        network.push_back(row("row.gateway", text(*snapshot.networkGateway)));
    const TessraColorScheme colours = scheme();
    return {
        {"group.system", "gearshape.2", TessraColors::indigo(colours),
         {row("row.system", snapshot.macOSName.empty() ? QStringLiteral("macOS") : text(snapshot.macOSName)),
          row("row.version", text(snapshot.osVersionText(values))), row("row.kernel", text(snapshot.kernelVersion))}},
        // The architecture by its own name: a maker's name would guess at this machine.
        {"group.device", "desktopcomputer", TessraColors::blue(colours),
         {row("row.architecture", text(snapshot.architecture)), row("row.hostname", text(snapshot.hostname)),
          row("row.bootTime", text(snapshot.bootDateText(values)))}},
        {"group.network", "network", TessraColors::green(colours), std::move(network)},
        {"group.display", "display", TessraColors::teal(colours), std::move(display)},
    };
}

QWidget* groupView(const Group& group, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(group.titleKey));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(5);
    // Copied so that the lambda does not refer to the group, which lives in a local vector of
    // details() and is gone once the card is built.
    const QColor tint = group.tint;
    heading->addWidget(new TessraSymbolView(QString::fromLatin1(group.symbol), 11, [tint](TessraColorScheme) { return tint; }, box));
    auto* title = label(SystemInfoText::string(group.titleKey), TessraFonts::system(11, QFont::DemiBold),
                        TessraTextTone::primary, box);
    title->setColor(tint);
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(7);
    for (const Row& entry : group.rows) {
        auto* line = new QWidget(box);
        line->setObjectName(entry.labelKey);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto* name = label(entry.label, TessraFonts::system(12), TessraTextTone::secondary, line);
        name->setObjectName(QStringLiteral("rowLabel"));
        layout->addWidget(name, 0, Qt::AlignTop);
        layout->addSpacing(8);
        // The value takes the rest of the line and wraps, trailing-aligned, only when it must.
        auto* value = label(entry.value, TessraFonts::system(12, QFont::Medium), TessraTextTone::primary, line);
        value->setObjectName(QStringLiteral("rowValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->setSelectable(true);
        layout->addWidget(value, 1);
        rows->addWidget(line);
    }
    column->addLayout(rows);
    return box;
}

// Shows the groups at first and first + 1 without a range check, so first may be at most
// all.size() - 2. The closing stretch keeps both at the top when the other column is taller.
QWidget* detailsColumn(const std::vector<Group>& all, std::size_t first, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(groupView(all[first], holder));
    column->addWidget(groupView(all[first + 1], holder));
    column->addStretch(1);
    return holder;
}

} // namespace

QWidget* hero(const SystemInfoSnapshot& snapshot, QWidget* parent)
{
    TessraGlassPanel* panel = card(parent, 20);
    panel->setObjectName(QStringLiteral("systemInfo.hero"));
    auto* row = new QHBoxLayout;
    row->setSpacing(22);
    row->addWidget(artwork(snapshot, panel), 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    // Without a device name the model serves as the title, and the pill below then repeats it.
    auto* title = label(text(snapshot.deviceName.value_or(snapshot.model)), TessraFonts::system(26, QFont::Bold),
                        TessraTextTone::primary, panel);
    title->setObjectName(QStringLiteral("hero.title"));
    title->setMaximumLines(1);
    titles->addWidget(title);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    const QColor secondary = TessraColors::secondaryText(scheme());
    auto* modelPill = new StatusPill(text(snapshot.model), secondary, panel);
    modelPill->setObjectName(QStringLiteral("hero.model"));
    pills->addWidget(modelPill);
    // Both tests are needed: an absent generation has nothing to read, and an empty one would give
    // a pill with no generation in it.
    if (snapshot.deviceGeneration && !snapshot.deviceGeneration->empty()) {
        auto* generation = new StatusPill(SystemInfoText::format("hero.generation", {*snapshot.deviceGeneration}),
                                          secondary, panel);
        generation->setObjectName(QStringLiteral("hero.generation"));
        pills->addWidget(generation);
    }
    pills->addStretch(1);
    titles->addLayout(pills);
    // The titles take the spare width, which pushes the three figures to the right edge.
    row->addLayout(titles, 1);
    row->addSpacing(24);

    row->addWidget(figure("hero.chip", text(snapshot.chip), "hero.chip", panel), 0, Qt::AlignVCenter);
    row->addWidget(figure("hero.cores", SystemInfoText::format("hero.coreCount", {snapshot.cpuCores}), "hero.cores", panel),
                   0, Qt::AlignVCenter);
    row->addWidget(figure("hero.memory", text(snapshot.physicalMemoryText()), "hero.memory", panel), 0, Qt::AlignVCenter);
    panel->body()->addLayout(row);
    return panel;
}

QWidget* overview(const SystemInfoSnapshot& snapshot, const std::function<void()>& openStorageCleaner, QWidget* parent)
{
    TessraGlassPanel* panel = card(parent, 18);
    panel->setObjectName(QStringLiteral("systemInfo.overview"));
    const SystemInfoSnapshot::Texts& values = SystemInfoText::snapshotTexts();
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    const TessraColorScheme colours = scheme();
    const auto addDivider = [&] {
        QWidget* divider = verticalDivider(panel);
        divider->setFixedHeight(kDividerHeight);
        row->addWidget(divider, 0, Qt::AlignTop);
    };
    // Content is filled by position, so the braces below must keep its member order: symbol, tint,
    // title, value, detail, fraction, action, help.
    const auto addTile = [&](const char* name, OverviewTile::Content content) {
        auto* tile = new OverviewTile(std::move(content), panel);
        tile->setObjectName(QString::fromLatin1(name));
        // No alignment: the tile fills the row's height, so all of it takes the click.
        row->addWidget(tile, 1);
    };
    // The one tile given an action; if openStorageCleaner is empty, it behaves like the others,
    // with no hand cursor and no tooltip.
    addTile("overview.storage",
            {QStringLiteral("internaldrive"), TessraColors::orange(colours), SystemInfoText::string("overview.storage"),
             percentText(SystemInfoFigures::storagePercent(snapshot)), text(snapshot.diskUsageText(values)),
             SystemInfoFigures::storageFraction(snapshot), openStorageCleaner,
             SystemInfoText::string("overview.storage.help")});
    addDivider();
    // Absent when no percentage can be given; the tile stays in place and shows the text for an
    // unknown value.
    const std::optional<int> memory = SystemInfoFigures::memoryPercent(snapshot);
    addTile("overview.memory",
            {QStringLiteral("memorychip"), TessraColors::purple(colours), SystemInfoText::string("overview.memory"),
             memory ? percentText(*memory) : SystemInfoText::string("value.unknown"),
             text(snapshot.memoryUsedText(values) + " / " + snapshot.physicalMemoryText()),
             SystemInfoFigures::memoryFraction(snapshot), {}, {}});
    addDivider();
    // Uptime has no share of a whole, so it passes no fraction and the tile leaves a gap where the
    // others may have a bar.
    addTile("overview.uptime",
            {QStringLiteral("clock"), TessraColors::teal(colours), SystemInfoText::string("overview.uptime"),
             text(snapshot.uptimeText(values)),
             SystemInfoText::format("overview.uptime.detail", {snapshot.bootDateText(values)}), std::nullopt, {}, {}});
    // A machine without a battery figure gets three tiles and two dividers. The divider is added
    // inside the branch so that none is left at the end of the row.
    if (snapshot.batteryPercent) {
        const int percent = *snapshot.batteryPercent;
        addDivider();
        // Dividing by 100.0 keeps the fraction: 80 gives 0.8, where whole-number division would
        // give 0.
        addTile("overview.battery",
                {text(SystemInfoFigures::batterySymbol(percent, snapshot.batteryCharging)), TessraColors::green(colours),
                 SystemInfoText::string("overview.battery"), percentText(percent),
                 text(snapshot.batteryStatusText(values)), percent / 100.0, {}, {}});
    }
    panel->body()->addLayout(row);
    return panel;
}

QWidget* details(const SystemInfoSnapshot& snapshot, QWidget* parent)
{
    TessraGlassPanel* panel = card(parent, 18);
    panel->setObjectName(QStringLiteral("systemInfo.details"));
    const std::vector<Group> all = groups(snapshot);
    auto* row = new QHBoxLayout;
    row->setSpacing(26);
    // Equal stretch on both columns splits the width evenly around the divider, which keeps its
    // single pixel.
    row->addWidget(detailsColumn(all, 0, panel), 1);
    row->addWidget(verticalDivider(panel));
    row->addWidget(detailsColumn(all, 2, panel), 1);
    panel->body()->addLayout(row);
    return panel;
}

} // namespace tessra::SystemInfoCards
