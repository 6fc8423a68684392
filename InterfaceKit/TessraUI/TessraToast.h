#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"
#include "TessraCore/Foundation/Uuid.h"

#include <QColor>
#include <QString>

namespace tessra {

/// One short notice: its text, shown unchanged, and its kind. Each toast built
/// has a new id, so two toasts of the same text and style still differ.
struct TessraToast final {
    enum class Style { info, success, warning, error };

    TessraToast(QString toastText, Style toastStyle) : id(Uuid::random()), text(std::move(toastText)), style(toastStyle) {}

    Uuid id;
    QString text;
    Style style = Style::info;

    /// The style's system symbol.
    [[nodiscard]] static QString symbolName(Style style);
    /// The colour of the style's icon and glass tint.
    [[nodiscard]] static QColor color(Style style, TessraColorScheme scheme);

    friend bool operator==(const TessraToast& left, const TessraToast& right) { return left.id == right.id; }
};

} // namespace tessra
