#include "InterfaceKit/gallery/TessraGallery.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUI/TessraToastView.h"
#include "InterfaceKit/TessraUICore/BannerView.h"
#include "InterfaceKit/TessraUICore/InfoTile.h"
#include "InterfaceKit/TessraUICore/PerceivedErrorCard.h"
#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAuroraBackdrop.h"
#include "InterfaceKit/TessraUICore/TessraBusyCard.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraSettingsBlock.h"
#include "InterfaceKit/TessraUICore/TessraSettingsCard.h"
#include "InterfaceKit/TessraUICore/TessraSettingsHint.h"
#include "InterfaceKit/TessraUICore/TessraSettingsRow.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraGlassHoverTile.h"
#include "InterfaceKit/TessraUICore/TessraStatusBar.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/Localization.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace tessra {
namespace {

constexpr int kPageWidth = 760;

TessraText* makeText(const QString& content, int pixelSize, QFont::Weight weight = QFont::Normal,
                     TessraTextTone tone = TessraTextTone::primary)
{
    auto* label = new TessraText(content);
    label->setTextFont(TessraFonts::system(pixelSize, weight));
    label->setTone(tone);
    return label;
}

/// A page: the backdrop with a title and a column of sections.
struct Page {
    std::unique_ptr<TessraAuroraBackdrop> root = std::make_unique<TessraAuroraBackdrop>();
    QVBoxLayout* column = new QVBoxLayout(root.get());

    explicit Page(const QString& name, const QString& title)
    {
        root->setObjectName(QStringLiteral("gallery-") + name);
        root->setFixedWidth(kPageWidth);
        column->setContentsMargins(28, 24, 28, 24);
        column->setSpacing(14);
        column->addWidget(makeText(title, 20, QFont::DemiBold));
    }

    void section(const QString& heading)
    {
        column->addSpacing(4);
        column->addWidget(makeText(heading, 12, QFont::DemiBold, TessraTextTone::secondary));
    }

    QHBoxLayout* row()
    {
        auto* layout = new QHBoxLayout;
        layout->setSpacing(14);
        column->addLayout(layout);
        return layout;
    }
};

QWidget* labelled(TessraGlassPanel* panel, const QString& title, const QString& detail, int padding)
{
    panel->body()->setContentsMargins(padding, padding, padding, padding);
    panel->body()->setSpacing(4);
    panel->body()->addWidget(makeText(title, 13, QFont::Medium));
    if (!detail.isEmpty())
        panel->body()->addWidget(makeText(detail, 11, QFont::Normal, TessraTextTone::secondary));
    return panel;
}

std::unique_ptr<QWidget> surfacesPage()
{
    Page page(QStringLiteral("surfaces"), TessraGallery::text("玻璃表面", "Glass surfaces"));
    page.section(TessraGallery::text("面板", "Panels"));
    auto* panels = page.row();
    panels->addWidget(labelled(new TessraGlassPanel(16, std::nullopt, false),
                               TessraGallery::text("玻璃面板", "Glass panel"),
                               TessraGallery::text("圆角 16，无色调", "Radius 16, no tint"), 16));
    panels->addWidget(labelled(new TessraGlassPanel(16, std::nullopt, true),
                               TessraGallery::text("可交互面板", "Interactive panel"),
                               TessraGallery::text("指针经过时变暗", "Washes under the pointer"), 16));
    panels->addWidget(labelled(new TessraGlassPanel(16, TessraColors::accent(), false),
                               TessraGallery::text("强调色面板", "Accent panel"),
                               TessraGallery::text("带有强调色调", "Tinted with the accent"), 16));

    page.section(TessraGallery::text("胶囊", "Capsules"));
    auto* capsules = page.row();
    const std::pair<const char*, const char*> capsuleTitles[] = {{"默认", "Default"}, {"成功", "Success"}, {"警告", "Warning"}};
    const std::optional<QColor> capsuleTints[] = {std::nullopt, TessraColors::green(TessraColorScheme::light),
                                                  TessraColors::orange(TessraColorScheme::light)};
    for (int index = 0; index < 3; ++index) {
        auto* capsule = new TessraGlassCapsule(capsuleTints[index], false);
        capsule->body()->setContentsMargins(16, 7, 16, 7);
        capsule->body()->addWidget(makeText(TessraGallery::text(capsuleTitles[index].first, capsuleTitles[index].second), 12,
                                            QFont::Medium));
        capsules->addWidget(capsule);
    }
    capsules->addStretch(1);

    page.section(TessraGallery::text("卡片与提示", "Card and callout"));
    auto* cards = page.row();
    auto* card = new TessraCard(16, 14, std::nullopt, false);
    card->body()->setSpacing(6);
    card->body()->addWidget(makeText(TessraGallery::text("插件目录", "Plug-in folder"), 13, QFont::DemiBold));
    card->body()->addWidget(makeText(QStringLiteral("/home/user/.local/share/Tessra/Plugins/cn.tessra.plugin.multiapp/"
                                                    "2.1.0/Resources/PluginLocalizations/zh-Hans.json"),
                                     12, QFont::Normal, TessraTextTone::secondary));
    card->body()->addStretch(1);
    cards->addWidget(card, 1);
    auto* callout = new TessraCallout(TessraColors::orange(TessraColorScheme::light), 12, 14);
    callout->body()->setSpacing(6);
    auto* calloutTitle = new QHBoxLayout;
    calloutTitle->setSpacing(6);
    calloutTitle->addWidget(new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 14, &TessraColors::orange));
    calloutTitle->addWidget(makeText(TessraGallery::text("需要管理员权限", "Administrator rights needed"), 13, QFont::DemiBold), 1);
    callout->body()->addLayout(calloutTitle);
    callout->body()->addWidget(makeText(TessraGallery::text("关闭评估前，系统会请求你的密码。",
                                                            "The system asks for your password before turning the check off."),
                                        12, QFont::Normal, TessraTextTone::secondary));
    callout->body()->addStretch(1);
    cards->addWidget(callout, 1);

    page.section(TessraGallery::text("悬停图块", "Hover tiles"));
    auto* tiles = page.row();
    const std::pair<const char*, const char*> tileTitles[] = {{"访达", "Files"}, {"终端", "Terminal"}, {"日历", "Calendar"}, {"音乐", "Music"}};
    for (int index = 0; index < 4; ++index) {
        auto* tile = new TessraGlassHoverTile(14, std::nullopt, index == 1);
        tile->setFixedSize(110, 96);
        tile->body()->setContentsMargins(10, 12, 10, 10);
        tile->body()->addWidget(new TessraSymbolView(QStringLiteral("square.grid.2x2"), 36, &TessraColors::primaryText), 0,
                                Qt::AlignHCenter);
        auto* name = makeText(TessraGallery::text(tileTitles[index].first, tileTitles[index].second), 12);
        name->setAlignment(Qt::AlignHCenter);
        tile->body()->addWidget(name);
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);

    page.section(TessraGallery::text("状态栏", "Status bar"));
    auto* status = new TessraStatusBar;
    status->setText(TessraGallery::text("已安装 12 个插件 · 上次检查更新：今天 09:41",
                                        "12 plug-ins installed · Last checked for updates: today at 09:41"));
    page.column->addWidget(status);
    return std::move(page.root);
}

/// `widget` at its own width on the left of a row: a layout, not an alignment flag, so
/// that a wrapping widget's height is worked out at the width it gets.
QHBoxLayout* leftAligned(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

TessraToastView* staticToast(const QString& content, TessraToast::Style style)
{
    return new TessraToastView(TessraToast(content, style), [] {});
}

std::unique_ptr<QWidget> toastsPage()
{
    Page page(QStringLiteral("toasts"), TessraGallery::text("提示消息", "Toasts"));
    page.section(TessraGallery::text("四种样式", "The four styles"));
    const std::tuple<const char*, const char*, TessraToast::Style> toasts[] = {
        {"已检查更新", "Checked for updates", TessraToast::Style::info},
        {"已安装 “多开助手”", "Installed “Multi-App”", TessraToast::Style::success},
        {"部分文件无法清理", "Some files could not be removed", TessraToast::Style::warning},
        {"安装失败：签名无效", "Installation failed: invalid signature", TessraToast::Style::error},
    };
    auto* grid = new QVBoxLayout;
    grid->setSpacing(18);
    grid->setContentsMargins(14, 4, 14, 14);
    for (const auto& [chinese, english, style] : toasts)
        grid->addLayout(leftAligned(staticToast(TessraGallery::text(chinese, english), style)));
    page.column->addLayout(grid);

    page.section(TessraGallery::text("长文本与原样显示", "Long text and text shown as given"));
    auto* more = new QVBoxLayout;
    more->setSpacing(18);
    more->setContentsMargins(14, 4, 14, 14);
    auto* wrapping = staticToast(TessraGallery::text("无法读取 /home/user/.local/share/Tessra/PluginCache/repositories/official.json：文件已损坏，已改用离线目录。",
                                                     "Could not read /home/user/.local/share/Tessra/PluginCache/repositories/official.json: the file is damaged, the offline catalog is used instead."),
                                 TessraToast::Style::warning);
    more->addLayout(leftAligned(wrapping));
    more->addLayout(leftAligned(staticToast(QStringLiteral("<b>x</b> &amp; <i>y</i>"), TessraToast::Style::info)));
    page.column->addLayout(more);

    page.section(TessraGallery::text("页面顶部的提示", "A toast at the top of a page"));
    auto* frame = new TessraGlassPanel(14, std::nullopt, false);
    frame->setObjectName(QStringLiteral("toastPage"));
    frame->setFixedHeight(120);
    auto* center = new TessraToastCenter(frame);
    center->success(TessraGallery::text("已启用插件", "Plug-in enabled"), TessraToastCenter::kLongestDuration.count() / 1000.0);
    new TessraToastOverlay(center, frame, TessraToastEdge::top);
    page.column->addWidget(frame);

    // Buttons that show each style for three seconds at the bottom of the frame above.
    auto* bottomCenter = new TessraToastCenter(frame);
    new TessraToastOverlay(bottomCenter, frame, TessraToastEdge::bottom);
    auto* triggers = page.row();
    const std::pair<const char*, const char*> triggerTitles[] = {
        {"显示信息", "Show info"}, {"显示成功", "Show success"}, {"显示警告", "Show warning"}, {"显示错误", "Show error"}};
    for (std::size_t index = 0; index < std::size(toasts); ++index) {
        const auto& [chinese, english, style] = toasts[index];
        auto* trigger = new TessraGlassButton(TessraGallery::text(triggerTitles[index].first, triggerTitles[index].second),
                                              TessraToast::color(style, TessraColorScheme::light), std::nullopt);
        QObject::connect(trigger, &QAbstractButton::clicked, bottomCenter,
                         [bottomCenter, text = TessraGallery::text(chinese, english), style = style] {
                             bottomCenter->show(text, style, 3);
                         });
        triggers->addWidget(trigger);
    }
    triggers->addStretch(1);
    return std::move(page.root);
}

QColor accent()
{
    return TessraColors::accent();
}

std::unique_ptr<QWidget> controlsPage()
{
    Page page(QStringLiteral("controls"), TessraGallery::text("玻璃控件", "Glass controls"));
    const QColor green = TessraColors::green(TessraColorScheme::light);
    const QColor red = TessraColors::red(TessraColorScheme::light);

    page.section(TessraGallery::text("按钮", "Buttons"));
    auto* buttons = page.row();
    buttons->addWidget(new TessraGlassButton(TessraGallery::text("刷新", "Refresh"), std::nullopt, std::nullopt));
    buttons->addWidget(new TessraGlassButton(TessraGallery::text("安装", "Install"), accent(), QKeySequence(Qt::CTRL | Qt::Key_I)));
    buttons->addWidget(new TessraGlassButton(TessraGallery::text("启用", "Enable"), green, std::nullopt));
    buttons->addWidget(new TessraGlassButton(TessraGallery::text("卸载", "Uninstall"), red, std::nullopt));
    auto* disabled = new TessraGlassButton(TessraGallery::text("回滚", "Roll back"), std::nullopt, std::nullopt);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    auto* pressed = new TessraGlassButton(TessraGallery::text("按下", "Pressed"), accent(), std::nullopt);
    pressed->setDown(true);
    buttons->addWidget(pressed);
    buttons->addStretch(1);

    page.section(TessraGallery::text("表单主按钮", "A sheet's main button"));
    auto* prominent = page.row();
    for (const bool enabled : {true, false}) {
        auto* button = new QPushButton(enabled ? TessraGallery::text("安装并重启", "Install and Restart")
                                               : TessraGallery::text("不可用", "Unavailable"));
        button->setObjectName(enabled ? QStringLiteral("prominentButton") : QStringLiteral("disabledProminentButton"));
        button->setPalette(TessraControlLook::prominentButtonPalette(button->palette()));
        button->setEnabled(enabled);
        prominent->addWidget(button);
    }
    prominent->addStretch(1);

    page.section(TessraGallery::text("操作按钮", "Action buttons"));
    auto* actions = page.row();
    actions->addWidget(new TessraGlassActionButton(TessraGallery::text("检查更新", "Check for updates"),
                                                   QStringLiteral("arrow.clockwise"), std::nullopt, true));
    actions->addWidget(new TessraGlassActionButton(TessraGallery::text("下载", "Download"),
                                                   QStringLiteral("square.and.arrow.down"), accent(), true));
    actions->addWidget(new TessraGlassActionButton(TessraGallery::text("移到废纸篓", "Move to Trash"),
                                                   QStringLiteral("trash"), red, true));
    actions->addWidget(new TessraGlassActionButton(TessraGallery::text("无底板", "No surface"),
                                                   QStringLiteral("doc.on.doc"), std::nullopt, false));
    auto* disabledAction = new TessraGlassActionButton(TessraGallery::text("已停用", "Disabled"),
                                                       QStringLiteral("stop.fill"), std::nullopt, true);
    disabledAction->setEnabled(false);
    actions->addWidget(disabledAction);
    actions->addStretch(1);

    page.section(TessraGallery::text("图标按钮", "Icon buttons"));
    auto* icons = page.row();
    const std::pair<const char*, const char*> iconNames[] = {
        {"magnifyingglass", "Search"}, {"gearshape", "Settings"}, {"plus", "Add"}, {"ellipsis", "More"}};
    for (const auto& [icon, help] : iconNames)
        icons->addWidget(new TessraGlassIconButton(QString::fromLatin1(icon), QString::fromLatin1(help), 28));
    icons->addWidget(new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Reload"), 36));
    auto* disabledIcon = new TessraGlassIconButton(QStringLiteral("trash"), QStringLiteral("Remove"), 28);
    disabledIcon->setEnabled(false);
    icons->addWidget(disabledIcon);
    icons->addStretch(1);

    page.section(TessraGallery::text("分段控件", "Segmented controls"));
    const std::vector<TessraGlassSegmentedControl::Option> views = {
        {0, TessraGallery::text("全部", "All"), QStringLiteral("square.grid.2x2")},
        {1, TessraGallery::text("已安装", "Installed"), QStringLiteral("checkmark")},
        {2, TessraGallery::text("可更新", "Updates"), QStringLiteral("arrow.clockwise")},
    };
    auto* segments = page.row();
    segments->addWidget(new TessraGlassSegmentedControl(views, 1, true));
    segments->addWidget(new TessraGlassSegmentedControl(
        {{QStringLiteral("list"), TessraGallery::text("列表", "List"), std::nullopt},
         {QStringLiteral("grid"), TessraGallery::text("网格", "Grid"), std::nullopt}},
        QStringLiteral("grid"), false));
    segments->addStretch(1);

    page.section(TessraGallery::text("文本框", "Text fields"));
    auto* fields = page.row();
    fields->addWidget(new TessraGlassTextField(TessraGallery::text("搜索插件", "Search plug-ins")), 1);
    auto* filled = new TessraGlassTextField(TessraGallery::text("仓库地址", "Repository address"));
    filled->setText(QStringLiteral("https://plugins.example.com/catalog"));
    filled->setCursorPosition(0);
    fields->addWidget(filled, 1);
    auto* focused = new TessraGlassTextField(TessraGallery::text("名称", "Name"));
    focused->setObjectName(QStringLiteral("focusedField"));
    focused->setText(TessraGallery::text("微信 2", "Notes 2"));
    focused->setFocus();
    fields->addWidget(focused, 1);
    return std::move(page.root);
}

/// A small picture for the decoded icon: a rounded gradient square.
QByteArray demoIconPng()
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor(0x5a, 0xc8, 0xfa));
    gradient.setColorAt(1, QColor(0x58, 0x56, 0xd6));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(40, 40, 48, 48));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<QWidget> cardsPage()
{
    Page page(QStringLiteral("cards"), TessraGallery::text("卡片与状态", "Cards and status views"));

    page.section(TessraGallery::text("设置卡片", "Settings card"));
    auto* settings = new TessraSettingsCard;
    auto* shortcut = new TessraSettingsBlock;
    shortcut->add(new TessraSettingsRow(TessraGallery::text("快捷键", "Shortcut"), 88,
                                        new TessraGlassSegmentedControl({{0, QStringLiteral("F4"), std::nullopt},
                                                                         {1, QStringLiteral("⌥ Space"), std::nullopt},
                                                                         {2, QStringLiteral("⌘ ⇧ L"), std::nullopt}},
                                                                        0, true)));
    shortcut->add(new TessraSettingsHint(TessraGallery::text("F4 需要辅助功能权限；其他组合键无需额外授权。",
                                                             "F4 needs accessibility access; the other combinations need nothing more.")));
    settings->addBlock(shortcut);
    settings->addDivider();
    auto* folder = new TessraSettingsBlock;
    auto* field = new TessraGlassTextField(TessraGallery::text("应用程序文件夹", "Applications folder"));
    field->setText(QStringLiteral("/Applications"));
    field->setMinimumWidth(260);
    folder->add(new TessraSettingsRow(TessraGallery::text("扫描位置", "Scan folder"), 88, field));
    folder->add(new TessraSettingsHint(TessraGallery::text("启动台会列出该文件夹中的所有应用。",
                                                           "The launcher lists every application in this folder.")));
    settings->addBlock(folder);
    page.column->addWidget(settings);

    page.section(TessraGallery::text("空状态与进行中", "Empty state and busy card"));
    auto* emptyActions = new TessraGlassButton(TessraGallery::text("浏览插件市场", "Browse the market"), accent(), std::nullopt);
    page.column->addWidget(new TessraEmptyState(TessraGallery::text("还没有安装插件", "No plug-ins installed yet"),
                                                QStringLiteral("tray"),
                                                TessraGallery::text("从插件市场安装的插件会显示在这里。",
                                                                    "Plug-ins you install from the market show up here."),
                                                emptyActions));
    page.column->addWidget(new TessraBusyCard(TessraGallery::text("正在读取插件目录…", "Reading the plug-in catalog…")));

    page.section(TessraGallery::text("插件图标与状态", "Plug-in icons and status pills"));
    auto* icons = page.row();
    icons->addWidget(new PluginIconView(demoIconPng(), QStringLiteral("puzzlepiece.extension"), 40, accent()));
    icons->addWidget(new PluginIconView(std::nullopt, QStringLiteral("puzzlepiece.extension"), 40, accent()));
    icons->addWidget(new PluginIconView(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"),
                                        QStringLiteral("shippingbox"), 40, TessraColors::orange(TessraColorScheme::light)));
    icons->addWidget(new PluginIconView(std::nullopt, QStringLiteral("gearshape"), 56, TessraColors::teal(TessraColorScheme::light)));
    icons->addSpacing(12);
    icons->addWidget(new StatusPill(TessraGallery::text("已启用", "Enabled"), TessraColors::green(TessraColorScheme::light)), 0,
                     Qt::AlignVCenter);
    icons->addWidget(new StatusPill(TessraGallery::text("可更新", "Update"), accent()), 0, Qt::AlignVCenter);
    icons->addWidget(new StatusPill(TessraGallery::text("加载失败", "Failed"), TessraColors::red(TessraColorScheme::light)), 0,
                     Qt::AlignVCenter);
    icons->addStretch(1);

    page.section(TessraGallery::text("信息图块", "Info tiles"));
    auto* tiles = page.row();
    tiles->addWidget(new InfoTile(TessraGallery::text("处理器", "Processor"), QStringLiteral("Apple M3 Pro"),
                                  QStringLiteral("cpu"), accent()));
    tiles->addWidget(new InfoTile(TessraGallery::text("磁盘", "Disk"),
                                  TessraGallery::text("可用 212.4 GB，共 994.7 GB", "212.4 GB free of 994.7 GB"),
                                  QStringLiteral("internaldrive"), TessraColors::orange(TessraColorScheme::light)));
    tiles->addWidget(new InfoTile(TessraGallery::text("运行时间", "Uptime"),
                                  TessraGallery::text("3 天 4 小时 12 分钟，上次重启于系统更新之后",
                                                      "3 days 4 hours 12 minutes since the restart after the last system update"),
                                  QStringLiteral("clock"), TessraColors::green(TessraColorScheme::light)));

    page.section(TessraGallery::text("插件错误与横幅", "Plug-in error and banners"));
    page.column->addWidget(new PerceivedErrorCard(
        TessraGallery::text("tessra_plugin_make_view 返回了空视图（cn.example.notes 1.4.2）",
                            "tessra_plugin_make_view returned no view (cn.example.notes 1.4.2)")));
    auto* banners = new QVBoxLayout;
    banners->setSpacing(0);
    banners->setContentsMargins(-20, 0, -20, 0);
    banners->addWidget(new BannerView(TessraGallery::text("仓库 “社区源” 已添加", "Repository “Community” added"), false));
    banners->addWidget(new BannerView(TessraGallery::text("目录签名无效：已保留上次的离线目录",
                                                          "The catalog's signature is invalid: the last offline catalog is kept"),
                                      true));
    page.column->addLayout(banners);
    return std::move(page.root);
}

using PageMaker = std::function<std::unique_ptr<QWidget>()>;

const std::vector<std::pair<QString, PageMaker>>& pages()
{
    static const std::vector<std::pair<QString, PageMaker>> table = {
        {QStringLiteral("surfaces"), surfacesPage},
        {QStringLiteral("toasts"), toastsPage},
        {QStringLiteral("controls"), controlsPage},
        {QStringLiteral("cards"), cardsPage},
    };
    return table;
}

} // namespace

QString TessraGallery::text(const char* chinese, const char* english)
{
    const auto language = Localization::bestMatch({"zh-Hans", "en"}, Localization::preferredLanguages());
    return QString::fromUtf8(language && *language == "zh-Hans" ? chinese : english);
}

QStringList TessraGallery::pageNames()
{
    QStringList names;
    for (const auto& [name, maker] : pages())
        names.append(name);
    return names;
}

std::unique_ptr<QWidget> TessraGallery::makePage(const QString& name)
{
    for (const auto& [pageName, maker] : pages()) {
        if (pageName == name)
            return maker();
    }
    return nullptr;
}

TessraGallery::TessraGallery(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tessra Gallery"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& name : pageNames())
        column->addWidget(makePage(name).release());
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(kPageWidth + 20, 900);
}

} // namespace tessra
