/*
 * Gives each refusal kind its fixed text, Chinese from what() and English from englishText(). Both
 * return string literals, so the pointers stay valid after the error is gone.
 */
#include "TessraBuiltins/AppManager/AppManagerError.h"

namespace tessra {

const char* AppManagerError::what() const noexcept
{
    switch (m_kind) {
    case Kind::installedByPackageManager:
        return "此应用由系统软件包安装，请使用软件包管理器卸载。";
    }
    return "";
}

const char* AppManagerError::englishText() const noexcept
{
    switch (m_kind) {
    case Kind::installedByPackageManager:
        return "This application was installed by the system's package manager; remove it with the package manager.";
    }
    return "";
}

} // namespace tessra
