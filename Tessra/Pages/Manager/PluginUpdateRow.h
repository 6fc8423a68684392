#pragma once

#include "TessraCore/Repository/PluginUpdate.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

namespace tessra {

class TessraGlassButton;

/// One available plug-in update on a faint rounded plate: icon, name, the pills for a
/// mandatory or incompatible update, "current → latest", and either a spinner (the
/// plug-in is busy) or the update button. The row shows what it is given; the page
/// rebuilds it when the model changes.
class PluginUpdateRow final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        PluginUpdate update;
        /// The plug-in's name as the page finds it.
        QString name;
        std::optional<QByteArray> iconData;
        /// This plug-in is busy: a spinner stands in for the button.
        bool busy = false;
        /// Some plug-in is busy: the button is disabled.
        bool anyBusy = false;
        /// Whether the row offers the update button at all.
        bool offersButton = true;

        friend bool operator==(const Content&, const Content&) = default;
    };

    /// Opacity of the button of an update that does not suit this host.
    static constexpr qreal kIncompatibleOpacity = 0.5;

    explicit PluginUpdateRow(const Content& content, QWidget* parent = nullptr);

    /// The update button; null while busy or when none is offered.
    [[nodiscard]] TessraGlassButton* updateButton() const noexcept { return m_button; }

signals:
    /// The user pressed the update button.
    void updateRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TessraGlassButton* m_button = nullptr;
};

} // namespace tessra
