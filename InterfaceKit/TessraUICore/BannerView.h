#pragma once

#include <QWidget>

namespace tessra {

class TessraGlassPanel;
class TessraSymbolView;
class TessraText;

/// A notice along the top of a container: a green check or a red octagon, the
/// text (selectable) and a close button that asks the caller to remove it.
class BannerView final : public QWidget {
    Q_OBJECT

public:
    BannerView(const QString& text, bool isError, QWidget* parent = nullptr);

    [[nodiscard]] TessraGlassPanel* panel() const noexcept { return m_panel; }
    [[nodiscard]] TessraSymbolView* symbol() const noexcept { return m_symbol; }

signals:
    /// The close button was pressed; the banner stays until the caller removes it.
    void dismissRequested();

private:
    TessraGlassPanel* const m_panel;
    TessraSymbolView* m_symbol = nullptr;
};

} // namespace tessra
