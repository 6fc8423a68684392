#include "TessraCore/Account/AccountService.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Http/HttpError.h"
#include "Platform/Http/URLReference.h"
#include "Platform/System/ProcessEnvironment.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Account/DownloadToken.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <system_error>

namespace tessra {
namespace {

using namespace std::chrono_literals;

constexpr auto kRequestTimeout = std::chrono::milliseconds(60s);
/// A token this close to its expiry is refreshed before use.
constexpr auto kRefreshMargin = 60s;
constexpr mode_t kSessionFileMode = 0600;
constexpr std::string_view kDeviceSuffix = ".local";

/// One exchange answered with a status outside 200 to 299.
struct HTTPFailure final : std::exception {
    int status = 0;
    std::optional<std::string> code;
    std::optional<std::string> message;

    HTTPFailure(int status_, std::optional<std::string> code_, std::optional<std::string> message_)
        : status(status_), code(std::move(code_)), message(std::move(message_)) {}
    [[nodiscard]] const char* what() const noexcept override { return "HTTP failure"; }
    [[nodiscard]] std::string messageOrStatus() const { return message ? *message : "HTTP " + std::to_string(status); }
};

/// The code and message of a failing reply's body; both absent when it is no JSON object.
HTTPFailure failureOf(const HttpResponse& response)
{
    std::optional<std::string> code;
    std::optional<std::string> message;
    const Json body = Json::parse(response.body, nullptr, false);
    if (body.is_object()) {
        if (const auto it = body.find("code"); it != body.end() && it->is_string())
            code = it->get<std::string>();
        if (const auto it = body.find("message"); it != body.end()) {
            if (it->is_string()) {
                message = it->get<std::string>();
            } else if (it->is_array() && std::all_of(it->begin(), it->end(), [](const Json& part) { return part.is_string(); })) {
                std::string joined;
                bool first = true;
                for (const auto& part : *it) {
                    joined += (first ? "" : "；") + part.get<std::string>();
                    first = false;
                }
                message = joined;
            }
        }
    }
    return {response.status, std::move(code), std::move(message)};
}

TessraError mapFailure(const HTTPFailure& failure)
{
    if (failure.status == 401)
        return TessraError::operationFailed("登录已过期，请重新登录");
    return TessraError::operationFailed(failure.messageOrStatus());
}

/// Reads a reply as a record. A text that is no JSON is described without an excerpt:
/// the parser's message would quote the bytes it stopped at, which may be a token.
template <class Record>
Record decodeReply(const std::string& bytes)
{
    const Json value = Json::parse(bytes, nullptr, false);
    if (value.is_discarded())
        throw TessraError::operationFailed("响应解析失败：不是有效的 JSON 文本");
    try {
        return json::decode<Record>(value);
    } catch (const JSONError& error) {
        throw TessraError::operationFailed(std::string("响应解析失败：") + error.what());
    } catch (const nlohmann::json::exception& error) {
        throw TessraError::operationFailed(std::string("响应解析失败：") + error.what());
    }
}

/// Every byte but the ASCII letters and digits as %XX, so the path segment stays one
/// segment ("1.2.0" becomes "1%2E2%2E0"). Other letters are escaped too: on the wire that
/// is what they become anyway.
std::string percentEncoded(std::string_view text)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

/// Only an absolute http or https address with a host can serve as the base address.
bool isServiceAddress(std::string_view text)
{
    const auto address = URLReference::parse(text);
    return address && address->isWebAddress();
}

/// One exchange; an answer that is not HTTP is the service's own fault, in its words.
HttpResponse exchange(const HttpClient& client, const HttpRequest& request)
{
    try {
        return client.send(request);
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::badResponse)
            throw TessraError::operationFailed("服务端返回了无效响应");
        throw;
    }
}

/// An old session file that is not a regular 0600 file goes before the new one is
/// written, so the new tokens are never in a file anyone else may read.
void removeUnlessPrivate(const std::filesystem::path& file) noexcept
{
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0)
        return;
    if (!S_ISREG(info.st_mode) || (info.st_mode & 07777) != kSessionFileMode)
        ::unlink(file.c_str());
}

} // namespace

AccountService::AccountService(PluginPaths paths, std::optional<std::string> baseURL)
    : m_paths(std::move(paths))
    , m_baseURL(baseURL ? std::move(*baseURL) : defaultBaseURL())
{
    try {
        m_storedSession = JSONCoding::read<StoredAccountSession>(accountFileURL());
    } catch (...) {
        // Missing, damaged or unreadable: signed out; the next sign-in overwrites the file.
    }
}

std::string AccountService::defaultBaseURL(const std::map<std::string, std::string>& environment,
                                           const nlohmann::json& infoDictionary)
{
    if (const auto it = environment.find("TESSRA_API_BASE"); it != environment.end() && !it->second.empty()
        && isServiceAddress(it->second))
        return it->second;
    if (infoDictionary.is_object()) {
        const auto it = infoDictionary.find("TessraAPIBaseURL");
        if (it != infoDictionary.end() && it->is_string() && isServiceAddress(it->get<std::string>()))
            return it->get<std::string>();
    }
    return std::string(TessraBuildInfo::defaultAPIBase());
}

std::string AccountService::defaultBaseURL()
{
    return defaultBaseURL(processEnvironment(), Bundle::mainInfoDictionary());
}

std::string AccountService::localDeviceName()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0)
        return localDeviceName("");
    return localDeviceName(name.data());
}

std::string AccountService::localDeviceName(std::string_view hostName)
{
    if (hostName.ends_with(kDeviceSuffix))
        return std::string(hostName.substr(0, hostName.size() - kDeviceSuffix.size()));
    return hostName.empty() ? "Mac" : std::string(hostName);
}

std::filesystem::path AccountService::accountFileURL() const
{
    return m_paths.configDirectory() / "account.json";
}

bool AccountService::isSignedIn() const
{
    const std::lock_guard lock(m_mutex);
    return m_storedSession.has_value();
}

std::optional<AccountUser> AccountService::currentUser() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_storedSession)
        return std::nullopt;
    return m_storedSession->user;
}

std::optional<AccountProfile> AccountService::profile() const
{
    const std::lock_guard lock(m_mutex);
    return m_cachedProfile;
}

DeviceCodeChallenge AccountService::startDeviceCode(const std::string& clientName)
{
    try {
        return decodeReply<DeviceCodeChallenge>(send("/v1/device/code", "POST", Body{{"client_name", clientName}}, false));
    } catch (const HTTPFailure& failure) {
        throw mapFailure(failure);
    }
}

AuthResult AccountService::pollDeviceToken(const std::string& deviceCode)
{
    const std::uint64_t started = generation();
    AuthResult result;
    try {
        result = decodeReply<AuthResult>(send("/v1/device/token", "POST", Body{{"deviceCode", deviceCode}}, false));
    } catch (const HTTPFailure& failure) {
        throw DeviceLoginError::fromCode(failure.code.value_or(""), failure.messageOrStatus());
    }
    if (!applyAuthResult(result, started))
        throw TessraError::cancelled();
    return result;
}

void AccountService::signOut() noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        m_storedSession.reset();
        m_cachedProfile.reset();
        // A refresh still under way belongs to the old session: later callers start anew.
        m_refreshTask.reset();
        m_refreshTaskID.reset();
        ++m_generation;
    }
    const std::lock_guard fileLock(m_fileMutex);
    std::error_code ignored;
    std::filesystem::remove(accountFileURL(), ignored);
}

AccountProfile AccountService::loadProfile()
{
    const std::uint64_t started = generation();
    AccountProfile loaded;
    try {
        loaded = decodeReply<AccountProfile>(send("/v1/me", "GET", std::nullopt, true));
    } catch (const HTTPFailure& failure) {
        throw mapFailure(failure);
    }
    bool signedIn = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_generation == started) {
            m_cachedProfile = loaded;
            if (m_storedSession) {
                m_storedSession->user = loaded.user;
                signedIn = true;
            }
        }
    }
    if (signedIn)
        persistSession();
    return loaded;
}

std::string AccountService::downloadURL(const std::string& idOrSlug, const std::string& version)
{
    if (!isSignedIn())
        throw TessraError::operationFailed("请先登录 Tessra 账号后再下载插件");
    const std::string path = "/v1/plugins/" + percentEncoded(idOrSlug) + "/versions/" + percentEncoded(version)
        + "/download-token";
    DownloadToken token;
    try {
        token = decodeReply<DownloadToken>(send(path, "POST", std::nullopt, true));
    } catch (const HTTPFailure& failure) {
        throw mapFailure(failure);
    }
    if (auto address = resolveURL(m_baseURL, token.downloadPath))
        return std::move(*address);
    // The query may hold the download's credentials: it stays out of the message.
    throw TessraError::operationFailed("下载地址无效：" + token.downloadPath.substr(0, token.downloadPath.find('?')));
}

std::string AccountService::endpoint(std::string_view path) const
{
    if (auto address = resolveURL(m_baseURL, path))
        return std::move(*address);
    const bool slash = !m_baseURL.empty() && m_baseURL.back() == '/';
    return m_baseURL + std::string(slash ? path.substr(1) : path);
}

std::string AccountService::send(std::string_view path, std::string_view method, const std::optional<Body>& body,
                                 bool authorized)
{
    // A failure of the token step: a refused refresh signs out; the rest reads as a network fault.
    const auto tokenStep = [this](const auto& step) {
        try {
            return step();
        } catch (const HTTPFailure& failure) {
            if (failure.status == 401 || failure.status == 403)
                signOut();
            throw mapFailure(failure);
        } catch (...) {
            throw TessraError::operationFailed("网络异常，请稍后重试：" + describe(std::current_exception()));
        }
    };

    bool retryAllowed = true;
    for (;;) {
        HttpRequest request;
        request.method = std::string(method);
        request.url = endpoint(path);
        request.timeout = kRequestTimeout;
        request.headers.add("Accept", "application/json");
        if (body) {
            Json object = Json::object();
            for (const auto& [key, value] : *body)
                object[key] = value;
            request.body = JSONCoding::dump(object, false);
            request.headers.add("Content-Type", "application/json");
        }
        if (authorized) {
            const std::string token = tokenStep([this] { return validAccessToken(); });
            request.headers.add("Authorization", "Bearer " + token);
        }

        const HttpResponse response = exchange(m_client, request);
        if (response.status == 401 && authorized && retryAllowed) {
            tokenStep([this] { return refreshSession(); });
            retryAllowed = false;
            continue;
        }
        if (response.status >= 200 && response.status <= 299)
            return response.body;
        throw failureOf(response);
    }
}

std::string AccountService::validAccessToken()
{
    std::optional<StoredAccountSession> session;
    {
        const std::lock_guard lock(m_mutex);
        session = m_storedSession;
    }
    if (!session)
        throw TessraError::operationFailed("未登录");
    if (session->expiresAt > std::chrono::system_clock::now() + kRefreshMargin)
        return session->accessToken;
    return refreshSession().accessToken;
}

StoredAccountSession AccountService::refreshSession()
{
    std::shared_future<StoredAccountSession> task;
    Uuid tag = Uuid::random();
    std::optional<std::promise<StoredAccountSession>> leader;
    std::string refreshToken;
    std::uint64_t started = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (m_refreshTask) {
            task = *m_refreshTask;
            if (m_refreshTaskID)
                tag = *m_refreshTaskID;
        } else {
            refreshToken = m_storedSession ? m_storedSession->refreshToken : std::string();
            started = m_generation;
            leader.emplace();
            task = leader->get_future().share();
            m_refreshTask = task;
            m_refreshTaskID = tag;
        }
    }
    // The first caller runs the exchange; the others wait for its one result.
    if (leader) {
        try {
            leader->set_value(refresh(refreshToken, started));
        } catch (...) {
            leader->set_exception(std::current_exception());
        }
    }
    const auto clear = [&] {
        const std::lock_guard lock(m_mutex);
        if (m_refreshTaskID == tag) {
            m_refreshTask.reset();
            m_refreshTaskID.reset();
        }
    };
    try {
        StoredAccountSession session = task.get();
        clear();
        return session;
    } catch (...) {
        clear();
        throw;
    }
}

StoredAccountSession AccountService::refresh(const std::string& refreshToken, std::uint64_t generation)
{
    if (refreshToken.empty())
        throw HTTPFailure(401, "NOT_SIGNED_IN", "未登录");
    AuthResult result;
    try {
        result = decodeReply<AuthResult>(send("/v1/auth/refresh", "POST", Body{{"refreshToken", refreshToken}}, false));
    } catch (const HTTPFailure&) {
        // A refusal of the old session's token must not sign out a newer session.
        if (this->generation() != generation)
            throw TessraError::operationFailed("未登录");
        throw;
    }
    if (!applyAuthResult(result, generation))
        throw TessraError::operationFailed("未登录");
    return StoredAccountSession(result, std::chrono::system_clock::now());
}

bool AccountService::applyAuthResult(const AuthResult& result, std::uint64_t generation)
{
    const StoredAccountSession session(result, std::chrono::system_clock::now());
    {
        const std::lock_guard lock(m_mutex);
        if (m_generation != generation)
            return false;
        m_storedSession = session;
    }
    persistSession();
    return true;
}

void AccountService::persistSession() noexcept
{
    const std::lock_guard fileLock(m_fileMutex);
    std::optional<StoredAccountSession> session;
    {
        const std::lock_guard lock(m_mutex);
        session = m_storedSession;
    }
    // Signed out meanwhile: the sign-out removed the file, and it stays removed.
    if (!session)
        return;
    try {
        const std::filesystem::path file = accountFileURL();
        removeUnlessPrivate(file);
        JSONCoding::writeData(JSONCoding::encode(*session, true), file, kSessionFileMode);
    } catch (...) {
        // Not writable: signed in for this run only.
    }
}

std::uint64_t AccountService::generation() const
{
    const std::lock_guard lock(m_mutex);
    return m_generation;
}

} // namespace tessra
