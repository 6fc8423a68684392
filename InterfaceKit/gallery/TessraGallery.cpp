#include "InterfaceKit/gallery/TessraGallery.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUI/TessraToastView.h"
#include "InterfaceKit/TessraUICore/TessraAuroraBackdrop.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraGlassHoverTile.h"
#include "InterfaceKit/TessraUICore/TessraStatusBar.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/Localization.h"

#include <QHBoxLayout>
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
        grid->addWidget(staticToast(TessraGallery::text(chinese, english), style), 0, Qt::AlignLeft);
    page.column->addLayout(grid);

    page.section(TessraGallery::text("长文本与原样显示", "Long text and text shown as given"));
    auto* more = new QVBoxLayout;
    more->setSpacing(18);
    more->setContentsMargins(14, 4, 14, 14);
    auto* wrapping = staticToast(TessraGallery::text("无法读取 /home/user/.local/share/Tessra/PluginCache/repositories/official.json：文件已损坏，已改用离线目录。",
                                                     "Could not read /home/user/.local/share/Tessra/PluginCache/repositories/official.json: the file is damaged, the offline catalog is used instead."),
                                 TessraToast::Style::warning);
    wrapping->setFixedWidth(wrapping->preferredWidth(TessraToastView::kMaximumWidth));
    more->addWidget(wrapping, 0, Qt::AlignLeft);
    more->addWidget(staticToast(QStringLiteral("<b>x</b> &amp; <i>y</i>"), TessraToast::Style::info), 0, Qt::AlignLeft);
    page.column->addLayout(more);

    page.section(TessraGallery::text("页面顶部的提示", "A toast at the top of a page"));
    auto* frame = new TessraGlassPanel(14, std::nullopt, false);
    frame->setObjectName(QStringLiteral("toastPage"));
    frame->setFixedHeight(120);
    auto* center = new TessraToastCenter(frame);
    center->success(TessraGallery::text("已启用插件", "Plug-in enabled"), TessraToastCenter::kLongestDuration.count() / 1000.0);
    new TessraToastOverlay(center, frame, TessraToastEdge::top);
    page.column->addWidget(frame);
    return std::move(page.root);
}

using PageMaker = std::function<std::unique_ptr<QWidget>()>;

const std::vector<std::pair<QString, PageMaker>>& pages()
{
    static const std::vector<std::pair<QString, PageMaker>> table = {
        {QStringLiteral("surfaces"), surfacesPage},
        {QStringLiteral("toasts"), toastsPage},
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
