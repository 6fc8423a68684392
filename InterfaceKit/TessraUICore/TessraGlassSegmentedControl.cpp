/*
 * Keeps the selected value and the optional hovered value for a row of segments. A click or a
 * pointer signal brings a segment's value to a setter here, which stores it and calls refresh;
 * refresh then pushes the resulting flags into every segment. Options and segments are matched by
 * index, so both vectors must keep the same order and length.
 */
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tessra {

TessraGlassSegmentedControl::TessraGlassSegmentedControl(std::vector<Option> options, QVariant selection, bool surface,
                                                         QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_selection(std::move(selection)), m_surface(surface)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(2);
    // Holds the control at the layout's size hint, so a parent layout can neither stretch nor
    // squeeze it.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (std::size_t index = 0; index < m_options.size(); ++index) {
        const Option& option = m_options[index];
        auto* segment = new TessraGlassSegment(option.title, option.systemImage, this);
        segment->setObjectName(QStringLiteral("segment-%1").arg(index));
        const QVariant value = option.value;
        connect(segment, &QAbstractButton::clicked, this, [this, value] { setSelection(value); });
        connect(segment, &TessraGlassSegment::pointerEntered, this, [this, value] { setHoveredValue(value); });
        // Qt sends the leave event before the enter event of the next widget, so clearing here
        // does not wipe the value that the neighbouring segment then sets.
        connect(segment, &TessraGlassSegment::pointerLeft, this, [this] { setHoveredValue(std::nullopt); });
        row->addWidget(segment, 0, Qt::AlignVCenter);
        m_segments.push_back(segment);
    }
    TessraAppearance::repaintOnChange(this);
    // The initial selection was stored directly, so the segments are marked here and
    // selectionChanged is not emitted for it.
    refresh();
}

void TessraGlassSegmentedControl::setSelection(const QVariant& selection)
{
    // A click on the segment already selected ends here, without a signal.
    if (selection == m_selection)
        return;
    m_selection = selection;
    // The segments are brought up to date before the signal, so listeners see them match the new
    // selection.
    refresh();
    emit selectionChanged(m_selection);
}

void TessraGlassSegmentedControl::setHoveredValue(std::optional<QVariant> value)
{
    m_hoveredValue = std::move(value);
    refresh();
}

void TessraGlassSegmentedControl::refresh()
{
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        const QVariant& value = m_options[index].value;
        // A selection that equals no option leaves every segment unselected; options with equal
        // values are selected together.
        m_segments[index]->setSelected(value == m_selection);
        m_segments[index]->setHighlighted(m_hoveredValue && *m_hoveredValue == value);
    }
}

void TessraGlassSegmentedControl::paintEvent(QPaintEvent*)
{
    if (!m_surface)
        return;
    QPainter painter(this);
    // The segments dim themselves; the row's glass dims with them.
    if (!isEnabled())
        painter.setOpacity(TessraControlLook::kDisabledOpacity);
    TessraGlassSurface::paintPanel(painter, rect(), TessraGlassShape::capsule(), std::nullopt,
                                   TessraAppearance::shared().scheme(), 0);
}

} // namespace tessra
