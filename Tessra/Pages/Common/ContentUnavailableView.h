#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace tessra {

class TessraSymbolView;
class TessraText;

/// What a page shows in place of its content when there is none to show (nothing
/// installed, nothing found, a page not available): a large symbol, a title, an
/// optional description and optional actions, centred in all the space it is given.
/// Unlike the kit's empty-state panel it draws no surface of its own.
class ContentUnavailableView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSymbolSize = 44;
    static constexpr int kMaximumTextWidth = 420;

    ContentUnavailableView(const QString& title, const QString& systemImage, const QString& description = {},
                           QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setSystemImage(const QString& systemImage);
    /// Adds a button (or any control) to the row under the description.
    void addAction(QWidget* action);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString description() const;

private:
    TessraSymbolView* const m_symbol;
    TessraText* const m_title;
    TessraText* const m_description;
    QWidget* const m_actions;
    QHBoxLayout* const m_actionRow;
};

} // namespace tessra
