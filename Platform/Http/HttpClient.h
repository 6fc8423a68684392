#pragma once

#include "Platform/Http/HttpDownload.h"
#include "Platform/Http/HttpRequest.h"
#include "Platform/Http/HttpResponse.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>

namespace tessra {

/// Called on the downloading thread after each piece: bytes written so far and the
/// expected total, or -1 when the answer does not state it.
using HttpProgress = std::function<void(std::int64_t receivedBytes, std::int64_t expectedBytes)>;

/// The one HTTP client of the program (libcurl). Each call is one blocking exchange on the
/// caller's thread; calls from several threads may run at once.
///
/// It follows redirects within http and https only (never `file:` or another scheme) and
/// never sends a caller's "Authorization" header on to another host or port; it asks for
/// and decodes compressed content; it keeps no cookies, cache or credentials and never
/// reads `.netrc`. Addresses are sent exactly as written, percent-escapes included.
class HttpClient final {
public:
    /// `requestTimeout` is an idle limit: the exchange fails when no byte moved in either
    /// direction for that long, connecting included; a request's own `timeout` can only
    /// make it stricter (the smaller of the two applies). `resourceTimeout` bounds the whole
    /// transfer, redirects included, however steadily bytes flow.
    struct Timeouts {
        std::chrono::milliseconds requestTimeout;
        std::chrono::milliseconds resourceTimeout;
    };

    explicit HttpClient(Timeouts timeouts);

    [[nodiscard]] const Timeouts& timeouts() const noexcept { return m_timeouts; }

    /// The program quits: every exchange in flight, of any client, ends as if its stop
    /// token had been requested (a download removing its file), and every later one ends
    /// so at once. For good; any thread.
    static void stopAllTransfers() noexcept;

    /// Performs the exchange and returns the final answer whatever its status, body in
    /// memory. Throws `HttpError` when no answer was taken in (a stop request included).
    [[nodiscard]] HttpResponse send(const HttpRequest& request, std::stop_token stop = {}) const;

    /// Like `send`, but streams the body into a new 0600 temporary file in `folder`
    /// (which must exist). Throws `HttpError`, or `std::filesystem::filesystem_error` when
    /// the file cannot be made or written; nothing is left behind on failure.
    [[nodiscard]] HttpDownload download(const HttpRequest& request, const std::filesystem::path& folder,
                                        const HttpProgress& progress = {}, std::stop_token stop = {}) const;

private:
    Timeouts m_timeouts;
};

} // namespace tessra
