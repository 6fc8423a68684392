#pragma once

#include <exception>
#include <string>

namespace tessra {

/// An update of a plug-in whose repositories offer no version newer than the installed
/// one: nothing was downloaded or changed. Its text is the installer's refusal of such a
/// version, so a command line reports it as before; a window reports it as up to date.
class PluginUpToDate final : public std::exception {
public:
    PluginUpToDate(std::string pluginID, std::string currentVersion, std::string offeredVersion);

    [[nodiscard]] const std::string& pluginID() const noexcept { return m_pluginID; }
    [[nodiscard]] const std::string& currentVersion() const noexcept { return m_currentVersion; }
    [[nodiscard]] const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::string m_pluginID;
    std::string m_currentVersion;
    std::string m_description;
};

} // namespace tessra
