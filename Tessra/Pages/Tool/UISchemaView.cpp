/*
 * Turns parsed schema pages into one vertical column of widgets. The constructor walks pages and
 * sections in order, and addSection() picks the builder by the type the section's variant holds.
 * Text, key-value and notice sections are built here from panels and text widgets, while a command
 * section becomes a widget of its own that receives the run callback. Everything is built once, in
 * the constructor; nothing here rebuilds the column later.
 */
#include "Tessra/Pages/Tool/UISchemaView.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Tool/TintedPanel.h"
#include "Tessra/Pages/Tool/UISchemaCommandSection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

constexpr int kLabelWidth = 140;

// The colour is held as a function of the colour scheme, not as a fixed colour, so one entry can
// serve both the panel's tint and the symbol.
struct NoticeLook {
    const char* symbol;
    TintedPanel::ColorOfScheme color;
};

NoticeLook noticeLook(UISchemaNoticeLevel level)
{
    switch (level) {
    case UISchemaNoticeLevel::warning:
        return {"exclamationmark.triangle.fill", &TessraColors::orange};
    case UISchemaNoticeLevel::danger:
        return {"xmark.octagon.fill", &TessraColors::red};
    case UISchemaNoticeLevel::info:
        // Info shares the return below the switch, which also covers a value outside the three
        // levels. Without a default label a compiler can warn when a new level is not handled.
        break;
    }
    return {"info.circle.fill", &TessraColors::blue};
}

TessraText* sectionTitle(const std::string& title, QWidget* parent)
{
    auto* text = new TessraText(PageText::utf8(title), parent);
    text->setObjectName(QStringLiteral("schemaSection.title"));
    text->setTextFont(TessraFonts::system(13, QFont::DemiBold));
    text->setTone(TessraTextTone::secondary);
    return text;
}

} // namespace

// The callback and the column are set in the initialiser list because addSection() uses both while
// the body still runs. An empty page list leaves an empty column.
UISchemaView::UISchemaView(const std::vector<UISchemaPage>& pages, std::string pluginID, UISchemaRunCommand runCommand,
                           QWidget* parent)
    : QWidget(parent), m_pluginID(std::move(pluginID)), m_runCommand(std::move(runCommand)),
      m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("schemaView"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(kSpacing);
    const bool showsTitles = pages.size() >= 2;
    for (const UISchemaPage& page : pages) {
        if (showsTitles) {
            auto* title = new TessraText(PageText::utf8(page.title), this);
            title->setObjectName(QStringLiteral("schemaPage.title"));
            title->setTextFont(TessraFonts::system(15, QFont::Bold));
            m_stack->addWidget(title);
        }
        for (const UISchemaSection& section : page.sections)
            addSection(section);
    }
}

void UISchemaView::addSection(const UISchemaSection& section)
{
    // The branches are chosen at compile time for each type the variant can hold. The last one
    // takes every type not named before it and passes it to the command section's constructor, so
    // a new kind of section needs its own branch above that one.
    std::visit(
        [this](const auto& content) {
            using Content = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<Content, UISchemaTextSection>)
                addText(content);
            else if constexpr (std::is_same_v<Content, UISchemaKeyValueSection>)
                addKeyValue(content);
            else if constexpr (std::is_same_v<Content, UISchemaNoticeSection>)
                addNotice(content);
            else
                m_stack->addWidget(new UISchemaCommandSection(content, m_runCommand, this));
        },
        section.content);
}

void UISchemaView::addText(const UISchemaTextSection& section)
{
    auto* panel = new TintedPanel(&TessraColors::primaryText, 0.035, 10, 16, this);
    panel->setObjectName(QStringLiteral("schemaSection.text"));
    panel->body()->setSpacing(8);
    // Without a title nothing is added, so the body moves up and no empty line or spacing remains.
    if (section.title)
        panel->body()->addWidget(sectionTitle(*section.title, panel));
    auto* body = new TessraText(PageText::utf8(section.body), panel);
    body->setObjectName(QStringLiteral("schemaSection.body"));
    body->setTextFont(TessraFonts::callout());
    body->setSelectable(true);
    panel->body()->addWidget(body);
    m_stack->addWidget(panel);
}

// Builds an optional title above a panel with one row for each item. The title sits outside the
// panel, unlike in a text section, so a plain block widget holds the two together as one entry of
// the page's column.
void UISchemaView::addKeyValue(const UISchemaKeyValueSection& section)
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("schemaSection.keyValue"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (section.title)
        column->addWidget(sectionTitle(*section.title, block));
    auto* list = new TessraGlassPanel(10, std::nullopt, false, block);
    list->setObjectName(QStringLiteral("schemaSection.list"));
    // Keeps a thin panel visible when the section has no items and the loop adds nothing.
    list->setMinimumHeight(8);
    for (std::size_t index = 0; index < section.items.size(); ++index) {
        const UISchemaKeyValue& item = section.items[index];
        auto* row = new QHBoxLayout;
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(16);
        auto* label = new TessraText(PageText::utf8(item.label), list);
        label->setObjectName(QStringLiteral("schemaSection.label"));
        label->setTextFont(TessraFonts::system(12));
        label->setTone(TessraTextTone::secondary);
        // Each row is a separate layout, so only a shared fixed width makes the values start at
        // the same x in all rows. The value takes the rest of the row through its stretch of 1.
        label->setFixedWidth(kLabelWidth);
        row->addWidget(label, 0, Qt::AlignTop);
        auto* value = new TessraText(PageText::utf8(item.value), list);
        value->setObjectName(QStringLiteral("schemaSection.value"));
        value->setTextFont(PageFonts::monospaced(12));
        value->setSelectable(true);
        row->addWidget(value, 1, Qt::AlignTop);
        // The row is created without a parent; adding it here hands its ownership to the panel's
        // layout.
        list->body()->addLayout(row);
        // Dividers go between rows only: three items get two, a single item gets none.
        if (index + 1 < section.items.size()) {
            auto* divider = new TessraDivider(list);
            divider->setObjectName(QStringLiteral("schemaSection.divider"));
            auto* inset = new QHBoxLayout;
            // The left inset equals the row's left margin, so the line starts under the label and
            // runs on to the panel's right side.
            inset->setContentsMargins(14, 0, 0, 0);
            inset->addWidget(divider);
            list->body()->addLayout(inset);
        }
    }
    column->addWidget(list);
    m_stack->addWidget(block);
}

void UISchemaView::addNotice(const UISchemaNoticeSection& section)
{
    const NoticeLook look = noticeLook(section.level);
    auto* panel = new TintedPanel(look.color, 0.09, 10, 14, this);
    panel->setObjectName(QStringLiteral("schemaSection.notice"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* symbol = new TessraSymbolView(QString::fromLatin1(look.symbol), 14, look.color, panel);
    symbol->setObjectName(QStringLiteral("schemaSection.noticeSymbol"));
    // Top alignment keeps the symbol beside the first line when the notice wraps.
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = new TessraText(PageText::utf8(section.text), panel);
    text->setObjectName(QStringLiteral("schemaSection.noticeText"));
    text->setTextFont(TessraFonts::callout());
    text->setSelectable(true);
    row->addWidget(text, 1);
    panel->body()->addLayout(row);
    m_stack->addWidget(panel);
}

} // namespace tessra
