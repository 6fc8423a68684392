#pragma once

#include <QWidget>

namespace tessra {

/// What the tool page shows for a plug-in it has no page for: a note naming the
/// plug-in's runtime type.
class ToolPlaceholder final : public QWidget {
    Q_OBJECT

public:
    /// `runtime` is the runtime type's raw value ("native", "ui-schema", ...).
    explicit ToolPlaceholder(const QString& runtime, QWidget* parent = nullptr);
};

} // namespace tessra
