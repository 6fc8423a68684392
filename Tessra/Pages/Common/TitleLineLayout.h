#pragma once

#include <QHBoxLayout>

namespace tessra {

class StatusPill;
class TessraText;

/// The title line of a card or row, always one line: the name, then its status pills.
/// The pills keep their whole width; the name takes the room that is left and elides
/// when that is too little, and a short name keeps its own width, so no gap opens
/// before the pills. Only when the name is down to `kNameMinimumWidth` do the pills
/// give up room, the last first, so a name never shrinks to its ellipsis alone.
/// The line stands as high as a pill, with or without pills.
class TitleLineLayout final : public QHBoxLayout {
    Q_OBJECT

public:
    static constexpr int kSpacing = 6;
    static constexpr int kNameMinimumWidth = 64;

    /// A line starting with `name` (a one-line label).
    explicit TitleLineLayout(TessraText* name, QWidget* parent = nullptr);

    /// Puts `pill` after the name and the pills before it.
    void addPill(StatusPill* pill);

    void setGeometry(const QRect& rect) override;

private:
    TessraText* const m_name;
};

} // namespace tessra
