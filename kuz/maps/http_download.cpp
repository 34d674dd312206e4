#include "kuz/maps/http_download.h"

#include "base/core/program_services.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace zov::kuz {

using namespace platform::literals;

namespace {

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The last status line of the answer (a redirect's answer comes first).
std::size_t header(char* data, std::size_t size, std::size_t count, void* out) {
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        std::string status = line;
        while (!status.empty() && (status.back() == '\r' || status.back() == '\n'))
            status.pop_back();
        *static_cast<std::string*>(out) = status;
    }
    return size * count;
}

bool keptAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '&':
    case '=':
    case '%':
    case '@':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '[':
    case ']':
        return true;
    default:
        return false;
    }
}

// Polled by the client while it waits and transfers: a non-zero answer ends the request.
int progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

std::string curlErrorText(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return std::string("Serverens navn kan ikke slås op"_cp);
    case CURLE_COULDNT_CONNECT:
        return std::string("Der kan ikke oprettes forbindelse til serveren"_cp);
    case CURLE_OPERATION_TIMEDOUT:
        return std::string("Serveren svarede ikke i tide"_cp);
    case CURLE_ABORTED_BY_CALLBACK:
        return std::string("Hentningen blev afbrudt"_cp);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return std::string("Den sikre forbindelse til serveren kan ikke oprettes"_cp);
    case CURLE_HTTP_RETURNED_ERROR:
        return std::string("Serveren svarede med en fejl"_cp);
    case CURLE_LOGIN_DENIED:
        return std::string("Serveren afviste brugernavn eller adgangskode"_cp);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return std::string("Forbindelsen til serveren blev afbrudt"_cp);
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
        return std::string("Svaret kan ikke gemmes"_cp);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return std::string("Adressen er ikke gyldig"_cp);
    default:
        return std::string("Hentningen mislykkedes"_cp);
    }
}

HttpResult perform(const HttpRequest& request, std::string& body) {
    initialiseOnce();
    HttpResult result;
    const std::string address = encodeAddress(request.address);
    const std::string shown = maskPassword(address, request.password);
    base::writeDebugLog("httpGetData url " + shown);
    if (request.showRequest)
        request.showRequest(shown);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "HTTP-klienten kan ikke startes";
        return result;
    }
    char errors[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    // Addresses come from the source lists: only the web's own schemes, also on redirects.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // worker threads
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    // A read that stalls for the read time-out ends the request.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.readTimeoutMs / 1000));
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &result.statusLine);
    const std::string login = platform::cp1252ToUtf8(request.login);
    const std::string password = platform::cp1252ToUtf8(request.password);
    if (request.basicAuthentication && !request.login.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC); // from the first request on
        curl_easy_setopt(c, CURLOPT_USERNAME, login.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    curl_slist* headers = nullptr;
    if (!request.contentType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (request.cancel) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(c);
    curl_slist_free_all(headers);
    base::writeDebugLog("httpGetData response " + result.statusLine);
    if (code != CURLE_OK) {
        result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
        // curl's own texts are English: the Danish reason, curl's text after it for support.
        result.error = curlErrorText(code) + " (" +
                       (errors[0] ? std::string(errors) : std::string(curl_easy_strerror(code))) +
                       ")";
        base::writeDebugLog("httpGetData exception: " + result.error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

std::string encodeAddress(std::string_view address) {
    const std::string utf8 = platform::cp1252ToUtf8(address);
    std::string out;
    out.reserve(utf8.size());
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string maskPassword(const std::string& address, const std::string& password) {
    if (password.empty())
        return address;
    const auto eq = password.find('=');
    const std::string secret = eq == std::string::npos ? password : password.substr(eq + 1);
    if (secret.empty())
        return address;
    std::string out = address;
    for (const std::string& form : {secret, encodeAddress(secret)})
        for (std::size_t at = out.find(form); at != std::string::npos; at = out.find(form, at))
            out.replace(at, form.size(), std::string(form.size(), '*'));
    return out;
}

HttpResult httpGetData(const HttpRequest& request, const std::string& file) {
    std::string body;
    HttpResult result = perform(request, body);
    if (!result.ok)
        return result;
    base::writeDebugLog("httpGetData fname " + file);
    std::string error;
    if (!platform::writeFileAtomically(platform::pathFromText(file), body, &error)) {
        result.ok = false;
        result.error = error;
        base::writeDebugLog("httpGetData exception: " + error);
    }
    return result;
}

HttpResult httpGetToMemory(const HttpRequest& request) {
    std::string body;
    HttpResult result = perform(request, body);
    if (result.ok)
        result.body = std::move(body);
    return result;
}

} // namespace zov::kuz
