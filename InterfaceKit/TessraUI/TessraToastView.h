#pragma once

#include "InterfaceKit/TessraUI/TessraToast.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

#include <functional>

namespace tessra {

class TessraSymbolView;
class TessraText;

/// A toast on screen: the style's symbol, the text (wrapping, never cut off),
/// and a close button, on glass tinted with the style's colour; at most 420 wide.
class TessraToastView final : public TessraGlassPanel {
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 420;

    TessraToastView(const TessraToast& toast, std::function<void()> onDismiss, QWidget* parent = nullptr);

    [[nodiscard]] const TessraToast& toast() const noexcept { return m_toast; }
    /// The width the toast takes when `available` is the most it may take.
    [[nodiscard]] int preferredWidth(int available) const;

    /// As wide as the text on one line (at most 420), as high as it then needs.
    [[nodiscard]] QSize sizeHint() const override;

private:
    void applyScheme();

    TessraToast m_toast;
    TessraSymbolView* m_symbol = nullptr;
    TessraText* m_text = nullptr;
};

} // namespace tessra
