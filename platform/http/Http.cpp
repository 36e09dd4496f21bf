/*
 * Runs blocking HTTP requests on a curl handle that each client keeps between calls, so cookies
 * and connections carry over. The Post and Get overloads end in Perform, which checks the address
 * and proxy first, sets the options afresh and then lets libcurl call OnBody with the answer. A
 * TTransfer on Perform's stack carries state between OnBody, BeginRead and Perform, including a
 * failure that has to wait until libcurl has returned. Perform then weighs that state, the curl
 * code and the HTTP status, in this order, and raises or returns.
 */
#include "platform/http/Http.h"

#include "platform/http/CurlApi.h"

#include <QBuffer>
#include <QIODevice>
#include <QUrl>

#include <cerrno>

namespace Http {
namespace {

using CurlApi::Curl;

struct TCurlDeleter {
    void operator()(CURL *c) const { Curl().curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { Curl().curl_slist_free_all(l); }
};

// State of one request, valid only while Perform runs. The three event members point at the
// client's own functions, so the pointers are set even when a function is empty; test the function
// behind the pointer before calling it.
struct TTransfer {
    QIODevice *Response = nullptr;
    THttpClient *Client = nullptr;
    CURL *Curl = nullptr;
    const std::function<void(TWorkMode, qint64)> *OnWorkBegin = nullptr;
    const std::function<void(TWorkMode, qint64)> *OnWork = nullptr;
    const std::function<void(TWorkMode)> *OnWorkEnd = nullptr;
    bool ReadBegun = false;
    // The upload's work has begun and not ended yet; it ends when the answer starts.
    bool WriteOpen = false;
    qint64 Received = 0;
    bool WriteFailed = false;
    std::exception_ptr CallbackError;
};

// Runs for each piece of the body and once more from Perform after an empty answer; ReadBegun lets
// only the first call through. An open upload is ended before the download begins, so the two
// kinds of work never overlap.
void BeginRead(TTransfer &t)
{
    if (t.ReadBegun)
        return;
    t.ReadBegun = true;
    if (t.WriteOpen) {
        t.WriteOpen = false;
        if (*t.OnWorkEnd)
            (*t.OnWorkEnd)(TWorkMode::Write);
    }
    // libcurl gives -1 when the server sent no length, for instance with a chunked answer; the
    // event then reports 0.
    curl_off_t length = -1;
    Curl().curl_easy_getinfo(t.Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (*t.OnWorkBegin)
        (*t.OnWorkBegin)(TWorkMode::Read, length > 0 ? qint64(length) : 0);
}

// libcurl takes any return other than the full byte count as an order to abort. Returning 0
// therefore stops the transfer, and WriteFailed or CallbackError tells Perform the real cause
// behind the curl code.
size_t OnBody(char *data, size_t size, size_t count, void *user)
{
    auto &t = *static_cast<TTransfer *>(user);
    const size_t bytes = size * count;
    try {
        BeginRead(t);
        if (t.Response->write(data, qint64(bytes)) != qint64(bytes)) {
            t.WriteFailed = true;
            return 0;
        }
        // Counts across pieces: 1000 bytes and then 500 report 1000 and 1500.
        t.Received += qint64(bytes);
        if (*t.OnWork)
            (*t.OnWork)(TWorkMode::Read, t.Received);
    } catch (...) {
        // An exception must not cross libcurl: the transfer stops and it is raised again afterwards.
        t.CallbackError = std::current_exception();
        return 0;
    }
    return bytes;
}

// Chooses between the Socket and General kinds. Codes not listed, such as a failed certificate
// check, become General and keep the curl code as their number.
bool IsSocketFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:
        return true;
    default:
        return false;
    }
}

// The operating system's number for a socket failure; libcurl gives none for some (a name that does not resolve,
// a time-out), which take the system's number of that condition.
int SocketErrorNumber(CURL *curl, CURLcode code)
{
    long os = 0;
    Curl().curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os);
    if (os != 0)
        return int(os);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return EHOSTUNREACH;
    case CURLE_OPERATION_TIMEDOUT:
        return ETIMEDOUT;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return ECONNRESET;
    // Perform asks only after IsSocketFailure said yes, so just CURLE_COULDNT_CONNECT gets here.
    default:
        return ECONNREFUSED;
    }
}

// Needs a zero-terminated buffer. An empty one means libcurl wrote no detail, and its general text
// for the code is used.
QString CurlMessage(CURLcode code, const char *buffer)
{
    const QString detail = QString::fromUtf8(buffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(Curl().curl_easy_strerror(code)) : detail;
}

// The proxy address libcurl is given: a login makes a bare host an https proxy; a plain-http proxy with a login
// is refused.
QByteArray ProxyAddress(const TProxySettings &proxy)
{
    QString host = proxy.Host.trimmed();
    const bool login = !proxy.User.isEmpty() || !proxy.Password.isEmpty();
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    // A host with a port but no scheme also lands here, as the search is for "://" and not for a
    // colon; the port stays in the text behind the added scheme.
    if (scheme < 0) {
        host.prepend(login ? QStringLiteral("https://") : QStringLiteral("http://"));
    } else {
        const QString name = host.left(scheme).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            throw EHttpError(TErrorKind::General, 0,
                             QStringLiteral("The proxy must be reached over http or https, not %1.").arg(name));
        if (login && name == QLatin1String("http"))
            throw EHttpError(TErrorKind::General, 0,
                             QStringLiteral("A proxy login is only sent to a proxy reached over https; "
                                            "the proxy's address names plain http."));
    }
    return host.toUtf8();
}

} // namespace

// The static is set by the first call, and other threads wait for it. A failed start is
// remembered: later calls answer false without trying again.
bool GlobalInit()
{
    static const bool initialised = Curl().curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

struct THttpClient::TState {
    std::unique_ptr<CURL, TCurlDeleter> Curl;
};

// Constructor and destructor are defined here because the unique_ptr needs the complete TState,
// which the header only declares. The curl handle itself is made by the first request that passes
// its checks.
THttpClient::THttpClient() : FState(std::make_unique<TState>()) {}

THttpClient::~THttpClient() = default;

// Before the first request there is no handle, hence nothing to forget.
void THttpClient::ClearCookies()
{
    if (FState->Curl)
        Curl().curl_easy_setopt(FState->Curl.get(), CURLOPT_COOKIELIST, "ALL");
}

QByteArray THttpClient::Post(const QString &Url, const QByteArray &Body)
{
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    Post(Url, Body, out);
    return result;
}

// The non-null pointer is what makes this a POST, so an empty Body still posts, with length zero.
void THttpClient::Post(const QString &Url, const QByteArray &Body, QIODevice &Response)
{
    Perform(Url, &Body, Response);
}

QByteArray THttpClient::Get(const QString &Url)
{
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    Get(Url, out);
    return result;
}

void THttpClient::Get(const QString &Url, QIODevice &Response)
{
    Perform(Url, nullptr, Response);
}

void THttpClient::Perform(const QString &Url, const QByteArray *Body, QIODevice &Response)
{
    // Cleared first, so a refused address leaves 0 and not the status of the request before.
    FResponseCode = 0;
    if (!GlobalInit())
        throw EHttpError(TErrorKind::General, 0, QStringLiteral("The HTTP library could not be started."));
    const QUrl url(Url);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw EHttpError(TErrorKind::General, 0,
                         scheme.isEmpty() ? QStringLiteral("The address names no http or https protocol.")
                                          : QStringLiteral("Protocol \"%1\" is not allowed: only http and https are.")
                                                .arg(scheme));
    if (HttpsOnly && scheme != QLatin1String("https"))
        throw EHttpError(TErrorKind::General, 0, QStringLiteral("Only an https address is allowed here."));
    // Worked out before any curl call on the handle, so a refused proxy raises while nothing has
    // been sent.
    const QByteArray proxy = Proxy.Host.trimmed().isEmpty() ? QByteArray() : ProxyAddress(Proxy);

    if (!FState->Curl) {
        FState->Curl.reset(Curl().curl_easy_init());
        if (!FState->Curl)
            throw EHttpError(TErrorKind::General, 0, QStringLiteral("The HTTP library could not be started."));
        // The cookie engine lives as long as this object's handle.
        Curl().curl_easy_setopt(FState->Curl.get(), CURLOPT_COOKIEFILE, "");
    }
    CURL *curl = FState->Curl.get();
    // Options of the previous call go; connections and cookies stay.
    Curl().curl_easy_reset(curl);
    // An empty file name turns the cookie engine on without reading a file. The reset above
    // dropped the option, so it is set again for each request.
    Curl().curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");

    // Starts as zeros so that CurlMessage can tell whether libcurl wrote anything.
    char error[CURL_ERROR_SIZE] = {0};
    const QByteArray address = url.toEncoded();
    Curl().curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    Curl().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, HttpsOnly ? "https" : "http,https");
    Curl().curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, HttpsOnly ? "https" : "http,https");
    // When redirects are not followed, a 302 ends below as a Protocol error with code 302.
    Curl().curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, FollowRedirects ? 1L : 0L);
    Curl().curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().curl_easy_setopt(curl, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = TrustedCAFile.toUtf8();
    if (!TrustedCAFile.isEmpty()) {
        Curl().curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        Curl().curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO, caFile.constData());
    }
    Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    // Under one byte a second for StallSeconds ends the transfer with CURLE_OPERATION_TIMEDOUT,
    // which is raised as a Socket error.
    Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);

    const QByteArray user = Proxy.User.toUtf8();
    const QByteArray password = Proxy.Password.toUtf8();
    if (proxy.isEmpty()) {
        // No proxy at all, also none from the environment.
        Curl().curl_easy_setopt(curl, CURLOPT_PROXY, "");
    } else {
        Curl().curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
        if (Proxy.Port > 0)
            Curl().curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(Proxy.Port));
        // With a login the proxy is an https one by now, since ProxyAddress raised for plain http.
        if (!user.isEmpty() || !password.isEmpty()) {
            Curl().curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, user.constData());
            Curl().curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, password.constData());
            Curl().curl_easy_setopt(curl, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
        }
    }

    // Declared outside the branch because libcurl does not copy the list: it must live until
    // curl_easy_perform has returned.
    std::unique_ptr<curl_slist, TCurlDeleter> headers;
    if (Body) {
        Curl().curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so Body must stay unchanged during the transfer. The
        // explicit size lets a body contain zero bytes.
        Curl().curl_easy_setopt(curl, CURLOPT_POSTFIELDS, Body->constData());
        Curl().curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body->size()));
        if (!ContentType.isEmpty()) {
            const QByteArray line = "Content-Type: " + ContentType.toUtf8();
            headers.reset(Curl().curl_slist_append(nullptr, line.constData()));
        }
        // No "Expect: 100-continue" round trip for larger bodies.
        headers.reset(Curl().curl_slist_append(headers.release(), "Expect:"));
        Curl().curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    } else {
        Curl().curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    TTransfer transfer;
    transfer.Response = &Response;
    transfer.Client = this;
    transfer.Curl = curl;
    transfer.OnWorkBegin = &OnWorkBegin;
    transfer.OnWork = &OnWork;
    transfer.OnWorkEnd = &OnWorkEnd;
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    if (Body) {
        transfer.WriteOpen = true;
        if (OnWorkBegin)
            OnWorkBegin(TWorkMode::Write, Body->size());
    }
    const CURLcode code = Curl().curl_easy_perform(curl);
    // Still open when no body byte arrived, after a failed connection or an empty answer; closing
    // it here gives the upload's begin event its end.
    if (transfer.WriteOpen) {
        transfer.WriteOpen = false;
        if (OnWorkEnd)
            OnWorkEnd(TWorkMode::Write);
    }
    long status = 0;
    Curl().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    FResponseCode = int(status);
    // The handle keeps only the error buffer's address; it must not outlive this call.
    Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    // Tested before the curl code: after a stop by OnBody that code says only that writing failed,
    // which would hide the cause.
    if (transfer.CallbackError)
        std::rethrow_exception(transfer.CallbackError);
    if (transfer.WriteFailed)
        throw EHttpError(TErrorKind::General, 0,
                         QStringLiteral("The answer could not be stored: ") + Response.errorString());
    if (code != CURLE_OK) {
        if (IsSocketFailure(code))
            throw EHttpError(TErrorKind::Socket, SocketErrorNumber(curl, code), CurlMessage(code, error));
        throw EHttpError(TErrorKind::General, int(code), CurlMessage(code, error));
    }
    // By now the body of an error answer has been written to Response, so a 404 page is there
    // although the call raises.
    if (status < 200 || status > 299)
        throw EHttpError(TErrorKind::Protocol, int(status), QStringLiteral("HTTP/1.1 %1").arg(status));
    // An answer without a body, such as a 204, never reached OnBody; the begin event is sent now
    // so that the end event below has its partner.
    if (!transfer.ReadBegun)
        BeginRead(transfer);
    if (OnWorkEnd)
        OnWorkEnd(TWorkMode::Read);
}

} // namespace Http
