#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraCore/Package/PluginPermissionDeclaration.h"
#include "TessraCore/Repository/CatalogPluginSource.h"

#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QHBoxLayout;

namespace tessra {

class TessraAppModel;
class TitleLineLayout;

/// One catalogue entry of the market, as a card (grid) or a row (list): icon, names,
/// pills for installed and update, the first risks, version and size, and the action
/// that fits the plug-in's state. Everything shown comes from the entry and the model;
/// its only own state is the hover outline. Main thread only.
class MarketPluginView final : public TessraGlassPanel {
    Q_OBJECT

public:
    enum class Style { card, row };

    /// The card's height at least; larger fonts (the CJK font's taller lines) make it taller.
    static constexpr int kMinimumCardHeight = 190;
    static constexpr int kCardIconSize = 64;
    static constexpr int kRowIconSize = 42;
    /// Risk badges shown at most, of the first declarations.
    static constexpr std::size_t kShownPermissions = 3;

    MarketPluginView(TessraAppModel* model, CatalogPluginSource source, Style style, QWidget* parent = nullptr);

    [[nodiscard]] const CatalogPluginSource& source() const noexcept { return m_source; }
    /// Shows another state of the same entry (a refreshed catalogue).
    void setSource(CatalogPluginSource source);
    [[nodiscard]] Style style() const noexcept { return m_style; }
    [[nodiscard]] bool isHovering() const noexcept { return m_isHovering; }

    /// The height of every card: its parts at the line heights of the fonts in use, with
    /// two description lines (CJK text included), never below `kMinimumCardHeight`.
    [[nodiscard]] static int cardHeight();

    /// The localised name, else the latest stable manifest's, else the catalogue's.
    [[nodiscard]] static QString displayName(const CatalogPluginSource& source);
    /// The localised description, else the latest stable manifest's, else the catalogue's.
    [[nodiscard]] static QString displayDescription(const CatalogPluginSource& source);
    /// The latest stable version's package size; none without such a version.
    [[nodiscard]] static std::optional<QString> sizeText(const CatalogPluginSource& source);
    /// The first declarations of the latest stable version's manifest, in manifest order.
    [[nodiscard]] static std::vector<PluginPermissionDeclaration> permissionSummary(const CatalogPluginSource& source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// Draws the content anew from the entry and the model.
    void rebuild();
    [[nodiscard]] QWidget* makeCard();
    [[nodiscard]] QWidget* makeRow();
    /// The model's icon bytes for the entry; null when it has none.
    [[nodiscard]] const std::string* modelIcon() const;
    [[nodiscard]] QWidget* makeIcon(int size);
    /// Replaces the icon when the model's bytes for the entry differ from those shown.
    void showIcon();
    /// The name's one-line title line, for its pills to follow.
    [[nodiscard]] TitleLineLayout* makeTitleLine(const QFont& font);
    void addStatePills(TitleLineLayout* line);
    void addRiskBadges(QBoxLayout* line, const std::vector<PluginPermissionDeclaration>& summary);
    [[nodiscard]] QWidget* makeActionArea();

    TessraAppModel* const m_model;
    CatalogPluginSource m_source;
    const Style m_style;
    bool m_isHovering = false;
    QWidget* m_content = nullptr;
    QWidget* m_icon = nullptr;
    /// The bytes `m_icon` was made from.
    std::optional<std::string> m_iconBytes;
};

} // namespace tessra
