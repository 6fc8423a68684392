#pragma once

#include <QWidget>

#include <filesystem>

class QAbstractButton;
class QLabel;

namespace tessra {

class TessraText;

/// The application chosen for the repair: its icon, its name and its full path on one
/// line, and a button that clears the choice.
class SecurityFixAppRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kIconSize = 36;

    explicit SecurityFixAppRow(QWidget* parent = nullptr);

    /// The name an application is shown and announced by: its file name without the
    /// last extension ("My.Tool.app" gives "My.Tool").
    [[nodiscard]] static QString displayName(const std::filesystem::path& path);

    void setPath(const std::filesystem::path& path);
    [[nodiscard]] QAbstractButton* clearButton() const noexcept { return m_clear; }
    [[nodiscard]] TessraText* nameLabel() const noexcept { return m_name; }
    [[nodiscard]] TessraText* pathLabel() const noexcept { return m_path; }

signals:
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* const m_icon;
    TessraText* const m_name;
    TessraText* const m_path;
    QAbstractButton* const m_clear;
};

} // namespace tessra
