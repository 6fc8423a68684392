#pragma once

#include <QAbstractButton>
#include <QString>

#include <optional>
#include <string>

class QLabel;

namespace tessra {

class TessraSymbolView;
class TessraText;

/// One row of the sidebar: an icon (image data, else a system symbol), a title and an
/// optional count badge; tinted while it is the selected row. A click only emits
/// `clicked`: the sidebar writes the model's selection, and the highlight follows it.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kIconSide = 20;

    SidebarRow(const QString& title, const QString& fallbackSymbol, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;
    /// Shows the image when `data` decodes to one, else the fallback symbol. The bytes
    /// shown already are not decoded again.
    void setImageData(const std::optional<std::string>& imageData);
    void setFallbackSymbol(const QString& systemName);
    /// No badge for none.
    void setBadge(std::optional<int> count);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const noexcept { return m_selected; }
    /// Whether the icon shown is the image rather than the symbol.
    [[nodiscard]] bool showsImage() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySymbolColor();

    QLabel* const m_image;
    TessraSymbolView* const m_symbol;
    TessraText* const m_title;
    QLabel* const m_badge;
    bool m_selected = false;
    /// The bytes of the last `setImageData`, once it was called.
    bool m_imageDataSet = false;
    std::optional<std::string> m_imageData;
};

} // namespace tessra
