#pragma once

#include "Platform/Qt/FileManagerReveal.h"
#include "Platform/Shell/UrlOpener.h"
#include "Platform/Workspace.h"

#include <filesystem>
#include <string>

namespace tessra {

/// The programs' workspace: an item is shown in the file manager through
/// `FileManagerReveal` (its folder opened when the file manager answers with an error), and
/// a URL goes to `UrlOpener` on the worker pool. The system settings' URLs name panes
/// this desktop does not have and do nothing. Any thread; the reveal itself always runs on
/// the main thread.
class QtWorkspace final : public Workspace::Implementation {
public:
    /// Through the session bus and the running program's bundle.
    QtWorkspace();
    QtWorkspace(FileManagerReveal reveal, UrlOpener opener);

    void reveal(const std::filesystem::path& path) override;
    void openURL(const std::string& text) override;

private:
    FileManagerReveal m_reveal;
    UrlOpener m_opener;
};

} // namespace tessra
