#pragma once

#include "Tessra/Pages/Tool/UISchemaRunCommand.h"
#include "TessraCore/Package/UISchemaPage.h"

#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

namespace tessra {

/// The pages a plug-in describes in its manifest's UI schema, drawn one after another
/// in one column: text, key-value, notice and command sections. Every schema text is
/// shown as the manifest holds it, as plain text. No scroll area and no margin of its
/// own: the tool page puts it in one.
class UISchemaView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 18;

    /// Page titles show only when there are two pages or more. `runCommand` goes to
    /// every command section unchanged.
    UISchemaView(const std::vector<UISchemaPage>& pages, std::string pluginID, UISchemaRunCommand runCommand,
                 QWidget* parent = nullptr);

    [[nodiscard]] const std::string& pluginID() const noexcept { return m_pluginID; }

private:
    void addSection(const UISchemaSection& section);
    void addText(const UISchemaTextSection& section);
    void addKeyValue(const UISchemaKeyValueSection& section);
    void addNotice(const UISchemaNoticeSection& section);

    const std::string m_pluginID;
    const UISchemaRunCommand m_runCommand;
    QVBoxLayout* const m_stack;
};

} // namespace tessra
