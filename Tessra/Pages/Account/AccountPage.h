#pragma once

#include "TessraCore/Account/AccountUser.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace tessra {

class TessraAppModel;

/// The main window's account page: while nobody is signed in, the device-code sign-in
/// (its steps, the code with copy and open actions, progress and failures); once signed
/// in, the profile with refresh and sign-out. It shows the model's account state as it
/// stands, rebuilt on each change, and forwards every button to the model. Opening it
/// asks the service nothing.
class AccountPage final : public QWidget {
    Q_OBJECT

public:
    /// Opens a web address in the user's browser; called on the main thread.
    using WebOpener = std::function<void(const std::string& address)>;

    explicit AccountPage(TessraAppModel* model, QWidget* parent = nullptr);

    /// Replaces the browser hand-off (by default the system's URL handler, on a worker).
    void setWebOpener(WebOpener opener);

    /// The name shown for `user`: the display name, else the e-mail address.
    [[nodiscard]] static QString displayName(const AccountUser& user);
    /// The first character of the shown name in upper case; "T" when that is empty.
    [[nodiscard]] static QString initial(const AccountUser& user);
    /// Whole minutes a code of `expiresInSeconds` is shown as valid: at least 1.
    [[nodiscard]] static long long minutesLeft(long long expiresInSeconds) noexcept;
    /// Whether `address` may be handed to the browser: an http or https URL with a host.
    [[nodiscard]] static bool isWebAddress(const std::string& address);

private:
    void rebuild();
    [[nodiscard]] QWidget* makeSignedOutCard();
    [[nodiscard]] QWidget* makeChallengeArea();
    [[nodiscard]] QWidget* makeStateArea();
    [[nodiscard]] QWidget* makeSteps();
    [[nodiscard]] QWidget* makeProfileCard(const AccountUser& user);
    void copyCode();
    void openVerification();

    const QPointer<TessraAppModel> m_model;
    QScrollArea* const m_scroll;
    QWidget* m_content = nullptr;
    WebOpener m_openWeb;
};

} // namespace tessra
