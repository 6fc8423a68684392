#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace tessra {

class TessraGlassSegment;

/// A row of segments, one per option, of which the one whose value equals the
/// selection is drawn selected (none when no option matches). The caller owns
/// the selection: pressing a segment asks for its value through selectionChanged.
class TessraGlassSegmentedControl final : public QWidget {
    Q_OBJECT

public:
    struct Option {
        QVariant value;
        QString title;
        std::optional<QString> systemImage;
    };

    TessraGlassSegmentedControl(std::vector<Option> options, QVariant selection, bool surface, QWidget* parent = nullptr);

    [[nodiscard]] const QVariant& selection() const noexcept { return m_selection; }
    /// Marks the segment of `selection`; emits selectionChanged when the value changes.
    void setSelection(const QVariant& selection);
    /// The value of the segment under the pointer, if any.
    [[nodiscard]] const std::optional<QVariant>& hoveredValue() const noexcept { return m_hoveredValue; }
    /// The segments, in the options' order (objectNames "segment-<index>").
    [[nodiscard]] const std::vector<TessraGlassSegment*>& segments() const noexcept { return m_segments; }

signals:
    void selectionChanged(const QVariant& selection);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHoveredValue(std::optional<QVariant> value);
    void refresh();

    std::vector<Option> m_options;
    std::vector<TessraGlassSegment*> m_segments;
    QVariant m_selection;
    std::optional<QVariant> m_hoveredValue;
    bool m_surface = true;
};

} // namespace tessra
