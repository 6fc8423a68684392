#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace tessra {

class TessraToastCenter;

/// The kit's gallery: one page per group of surfaces and controls, each on the
/// aurora backdrop, with the demo texts in the user's language (Chinese or English).
class TessraGallery final : public QWidget {
    Q_OBJECT

public:
    explicit TessraGallery(QWidget* parent = nullptr);

    /// The names of the pages, in order ("surfaces", "toasts", …).
    [[nodiscard]] static QStringList pageNames();
    /// A new page by name; null for an unknown name.
    [[nodiscard]] static std::unique_ptr<QWidget> makePage(const QString& name);

    /// A demo text: `chinese` when the user prefers Chinese, else `english`.
    [[nodiscard]] static QString text(const char* chinese, const char* english);
};

} // namespace tessra
