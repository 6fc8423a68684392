#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

#include <optional>
#include <string>

class QLabel;

namespace tessra {

class TessraSymbolView;

/// One row of the sidebar: an icon (image data, else a system symbol), a title and an
/// optional count badge; tinted while it is the selected row. A click only emits
/// `clicked`: the sidebar writes the model's selection, and the highlight follows it.
///
/// The sidebar holds a row for every tool, all made before the window's first paint:
/// the row draws its image and its title itself and places its two parts by hand, so
/// a row costs one child widget (two with a badge) and no layout.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kIconSide = 20;

    SidebarRow(const QString& title, const QString& fallbackSymbol, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const { return m_title; }
    /// Shows the image when `data` decodes to one, else the fallback symbol. Bytes equal
    /// to the ones shown are not decoded again.
    void setImageData(const std::optional<std::string>& imageData);
    void setFallbackSymbol(const QString& systemName);
    /// No badge for none.
    void setBadge(std::optional<int> count);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const noexcept { return m_selected; }
    /// Whether the icon shown is the image rather than the symbol.
    [[nodiscard]] bool showsImage() const { return !m_image.isNull(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySymbolColor();
    void placeParts();
    [[nodiscard]] QRect iconRect() const;
    [[nodiscard]] QRect titleRect() const;

    TessraSymbolView* const m_symbol;
    /// Made with the first badge: most rows never have one.
    QLabel* m_badge = nullptr;
    QString m_title;
    QString m_elidedTitle;
    std::optional<std::string> m_imageData;
    QPixmap m_image;
    bool m_selected = false;
};

} // namespace tessra
