#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

#include <QString>

#include <optional>

class QMenu;

namespace tessra {

class MultiAppView;

/// One instance of the instances tab: its icon, name and state pills, origin, folder and
/// a failed signature, with the start or stop button and the menu of its actions, which
/// go to the page.
class MultiAppInstanceRow final : public TessraGlassPanel {
    Q_OBJECT

public:
    /// What a row shows besides its instance.
    struct Facts {
        bool running = false;
        /// The name of the application the instance was made from, when it is listed.
        std::optional<std::string> originalName;
        /// Start and stop may run: nothing busy and "process.execute" granted.
        bool startable = false;
    };

    MultiAppInstanceRow(MultiAppView& page, QWidget* parent = nullptr);

    /// Shows `instance` with `facts`, rebuilt whole.
    void show(const MultiAppInstance& instance, const Facts& facts);
    [[nodiscard]] const MultiAppInstance& instance() const noexcept { return m_instance; }
    /// The menu of the row's actions, made afresh.
    [[nodiscard]] QMenu* makeMenu(QWidget* parent);

private:
    [[nodiscard]] QWidget* makeTexts(const Facts& facts);

    MultiAppView& m_page;
    MultiAppInstance m_instance;
};

} // namespace tessra
