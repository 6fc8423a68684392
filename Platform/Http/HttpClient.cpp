#include "Platform/Http/HttpClient.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Http/HttpError.h"
#include "Platform/Http/URLReference.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace tessra {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaximumRedirects = 10;
constexpr auto kLongestPollMilliseconds = 1000;
constexpr auto kProtocols = "http,https";

/// Requested once, when the program quits: every exchange ends.
std::stop_source& programStop() noexcept
{
    static std::stop_source source;
    return source;
}

void initialiseCurl()
{
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    static_cast<void>(initialised);
}

struct EasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

bool isTokenCharacter(char c) noexcept
{
    constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || kSymbols.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) noexcept
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

/// A value with a line break or NUL would smuggle further header lines into the request.
bool isSafeHeaderValue(std::string_view value) noexcept
{
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string lowercased(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

/// The host and port of an acceptable address; throws for anything but absolute http(s).
std::string checkedHost(const HttpRequest& request)
{
    const auto address = URLReference::parse(request.url);
    if (!address || !address->isWebAddress())
        throw HttpError(HttpError::Kind::unsupportedAddress, {});
    const std::string host = address->hostAndPort();
    if (!isToken(request.method))
        throw HttpError(HttpError::Kind::invalidRequest, host);
    for (const auto& [name, value] : request.headers.fields()) {
        if (!isToken(name) || !isSafeHeaderValue(value))
            throw HttpError(HttpError::Kind::invalidRequest, host);
    }
    if ((request.method == "GET" || request.method == "HEAD") && !request.body.empty())
        throw HttpError(HttpError::Kind::invalidRequest, host);
    return host;
}

HttpError::Kind kindOf(CURLcode code) noexcept
{
    switch (code) {
    // Also a reply without a status line: `Transfer` tells the two apart.
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::Kind::badResponse;
    case CURLE_URL_MALFORMAT: return HttpError::Kind::unsupportedAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Kind::cannotFindHost;
    case CURLE_COULDNT_CONNECT: return HttpError::Kind::cannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Kind::timedOut;
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::Kind::tooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Kind::secureConnectionFailed;
    case CURLE_BAD_CONTENT_ENCODING: return HttpError::Kind::cannotDecodeContent;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return HttpError::Kind::connectionLost;
    case CURLE_WEIRD_SERVER_REPLY: return HttpError::Kind::badResponse;
    case CURLE_ABORTED_BY_CALLBACK: return HttpError::Kind::cancelled;
    default: return HttpError::Kind::failed;
    }
}

/// Where the body of the final answer goes; throws when it cannot take the piece.
using BodySink = std::function<void(std::string_view piece)>;

/// One exchange on a private easy handle, driven by a multi handle so that the idle limit
/// and a stop request are noticed promptly.
class Transfer final {
public:
    Transfer(const HttpRequest& request, std::string host, std::chrono::milliseconds idleLimit,
             std::chrono::milliseconds resourceLimit, BodySink sink)
        : m_request(request)
        , m_host(std::move(host))
        , m_idleLimit(idleLimit)
        , m_sink(std::move(sink))
    {
        initialiseCurl();
        m_easy.reset(curl_easy_init());
        m_multi.reset(curl_multi_init());
        if (!m_easy || !m_multi)
            throw HttpError(HttpError::Kind::failed, m_host);
        configure(resourceLimit);
    }

    /// Runs the exchange to its end; returns the final status.
    int perform(std::stop_token stop)
    {
        CURL* easy = m_easy.get();
        CURLM* multi = m_multi.get();
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            throw HttpError(HttpError::Kind::failed, m_host);
        const std::unique_ptr<CURL, std::function<void(CURL*)>> attached(
            easy, [multi](CURL* handle) { curl_multi_remove_handle(multi, handle); });
        const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
        const std::stop_token quitting = programStop().get_token();
        const std::stop_callback wakeOnQuit(quitting, [multi] { curl_multi_wakeup(multi); });
        const auto code = drive(stop, quitting);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (code == CURLE_UNSUPPORTED_PROTOCOL && followedRedirectElsewhere())
            throw HttpError(HttpError::Kind::redirectRefused, m_host);
        if (code != CURLE_OK)
            throw HttpError(kindOf(code), m_host);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status <= 0)
            throw HttpError(HttpError::Kind::badResponse, m_host);
        return static_cast<int>(status);
    }

    [[nodiscard]] HttpHeaders takeHeaders() { return std::move(m_headers); }

    /// The stated length of the final body, or -1 when it is unknown or encoded.
    [[nodiscard]] std::int64_t expectedBytes() const
    {
        const auto encoding = m_headers.value("Content-Encoding");
        if (encoding && lowercased(std::string(trimmed(*encoding))) != "identity")
            return -1;
        curl_off_t length = -1;
        if (curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
            return -1;
        return length;
    }

private:
    /// True when a redirect was followed and led to a scheme other than http or https;
    /// libcurl reports that with the same code as a reply that is not HTTP at all.
    [[nodiscard]] bool followedRedirectElsewhere() const
    {
        long redirects = 0;
        if (curl_easy_getinfo(m_easy.get(), CURLINFO_REDIRECT_COUNT, &redirects) != CURLE_OK || redirects <= 0)
            return false;
        const char* effective = nullptr;
        if (curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || effective == nullptr)
            return true;
        const auto address = URLReference::parse(effective);
        return !address || !address->isWebAddress();
    }

    void set(CURLoption option, long value) { check(curl_easy_setopt(m_easy.get(), option, value)); }
    void set(CURLoption option, const char* value) { check(curl_easy_setopt(m_easy.get(), option, value)); }
    void set(CURLoption option, void* value) { check(curl_easy_setopt(m_easy.get(), option, value)); }
    void check(CURLcode code) const
    {
        if (code != CURLE_OK)
            throw HttpError(HttpError::Kind::failed, m_host);
    }

    void configure(std::chrono::milliseconds resourceLimit)
    {
        CURL* easy = m_easy.get();
        set(CURLOPT_URL, m_request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, kProtocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaximumRedirects);
        set(CURLOPT_UNRESTRICTED_AUTH, 0L);
        set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_PATH_AS_IS, 1L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(resourceLimit.count()));
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_idleLimit.count()));
        configureMethod();
        configureHeaders();

        check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader));
        set(CURLOPT_HEADERDATA, this);
        check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody));
        set(CURLOPT_WRITEDATA, this);
        check(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress));
        set(CURLOPT_XFERINFODATA, this);
        set(CURLOPT_NOPROGRESS, 0L);
    }

    void configureMethod()
    {
        const std::string& method = m_request.method;
        if (method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
            return;
        }
        if (method == "HEAD") {
            set(CURLOPT_NOBODY, 1L);
            return;
        }
        if (method != "POST")
            set(CURLOPT_CUSTOMREQUEST, method.c_str());
        set(CURLOPT_POST, 1L);
        check(curl_easy_setopt(m_easy.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(m_request.body.size())));
        set(CURLOPT_POSTFIELDS, m_request.body.c_str());
    }

    void configureHeaders()
    {
        const auto append = [&](const std::string& line) {
            // Appending returns the list's head, which the first append makes.
            curl_slist* head = curl_slist_append(m_headerList.get(), line.c_str());
            if (head == nullptr)
                throw HttpError(HttpError::Kind::failed, m_host);
            if (!m_headerList)
                m_headerList.reset(head);
        };
        for (const auto& [name, value] : m_request.headers.fields())
            append(value.empty() ? name + ";" : name + ": " + value);
        // curl would add these on its own: a waiting "Expect: 100-continue" and a form type.
        if (!m_request.headers.contains("Expect"))
            append("Expect:");
        if (!m_request.headers.contains("Content-Type"))
            append("Content-Type:");
        set(CURLOPT_HTTPHEADER, static_cast<void*>(m_headerList.get()));
    }

    CURLcode drive(const std::stop_token& stop, const std::stop_token& quitting)
    {
        CURLM* multi = m_multi.get();
        m_lastActivity = Clock::now();
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                throw HttpError(HttpError::Kind::failed, m_host);
            if (running == 0)
                break;
            if (stop.stop_requested() || quitting.stop_requested())
                throw HttpError(HttpError::Kind::cancelled, m_host);
            const auto idleLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_lastActivity + m_idleLimit - Clock::now());
            if (idleLeft.count() <= 0)
                throw HttpError(HttpError::Kind::timedOut, m_host);
            const auto wait = std::clamp<long long>(idleLeft.count(), 1, kLongestPollMilliseconds);
            if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait), nullptr) != CURLM_OK)
                throw HttpError(HttpError::Kind::failed, m_host);
        }
        CURLcode result = CURLE_OK;
        int pending = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &pending)) {
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        }
        return result;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto& transfer = *static_cast<Transfer*>(context);
        const std::size_t length = size * count;
        transfer.m_lastActivity = Clock::now();
        const std::string_view line = trimmed(std::string_view(data, length));
        // A status line starts the headers of a new answer (after a redirect or a 100).
        if (line.starts_with("HTTP/")) {
            transfer.m_headers = HttpHeaders();
            return length;
        }
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            transfer.m_headers.add(std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
        return length;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto& transfer = *static_cast<Transfer*>(context);
        const std::size_t length = size * count;
        transfer.m_lastActivity = Clock::now();
        try {
            transfer.m_sink(std::string_view(data, length));
        } catch (...) {
            transfer.m_failure = std::current_exception();
            return 0; // aborts the transfer with a write error
        }
        return length;
    }

    static int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        auto& transfer = *static_cast<Transfer*>(context);
        if (uploaded != transfer.m_uploaded) {
            transfer.m_uploaded = uploaded;
            transfer.m_lastActivity = Clock::now();
        }
        return 0;
    }

    const HttpRequest& m_request;
    const std::string m_host;
    const std::chrono::milliseconds m_idleLimit;
    const BodySink m_sink;
    std::unique_ptr<CURL, EasyDeleter> m_easy;
    std::unique_ptr<CURLM, MultiDeleter> m_multi;
    std::unique_ptr<curl_slist, ListDeleter> m_headerList;
    HttpHeaders m_headers;
    std::exception_ptr m_failure;
    Clock::time_point m_lastActivity = Clock::now();
    curl_off_t m_uploaded = 0;
};

std::chrono::milliseconds idleLimit(const HttpClient::Timeouts& timeouts, const HttpRequest& request)
{
    return request.timeout ? std::min(*request.timeout, timeouts.requestTimeout) : timeouts.requestTimeout;
}

} // namespace

HttpClient::HttpClient(Timeouts timeouts) : m_timeouts(timeouts) {}

void HttpClient::stopAllTransfers() noexcept
{
    programStop().request_stop();
}

HttpResponse HttpClient::send(const HttpRequest& request, std::stop_token stop) const
{
    std::string host = checkedHost(request);
    HttpResponse response;
    Transfer transfer(request, std::move(host), idleLimit(m_timeouts, request), m_timeouts.resourceTimeout,
                      [&response](std::string_view piece) { response.body.append(piece); });
    response.status = transfer.perform(std::move(stop));
    response.headers = transfer.takeHeaders();
    return response;
}

HttpDownload HttpClient::download(const HttpRequest& request, const std::filesystem::path& folder,
                                  const HttpProgress& progress, std::stop_token stop) const
{
    std::string host = checkedHost(request);
    // mkostemp creates the file 0600 with O_EXCL: nobody else can open or swap it.
    std::string name = (folder / ".tessra-download-XXXXXX").string();
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        throwFileError("mkostemp", name, errno);
    const std::filesystem::path path(name);
    HttpDownload pending(0, {}, path);
    const FileDescriptor file(descriptor);

    std::int64_t received = 0;
    Transfer* current = nullptr;
    Transfer transfer(request, std::move(host), idleLimit(m_timeouts, request), m_timeouts.resourceTimeout,
                      [&](std::string_view piece) {
                          writeAll(file.get(), piece, path);
                          received += static_cast<std::int64_t>(piece.size());
                          if (progress)
                              progress(received, current->expectedBytes());
                      });
    current = &transfer;
    const int status = transfer.perform(std::move(stop));
    return HttpDownload(status, transfer.takeHeaders(), pending.release());
}

} // namespace tessra
