#include "kuz/maps/http_download.h"

#include "base/core/program_services.h"
#include "kuz/maps/request_parts.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include <unistd.h>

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
    // An error status is no transport failure: its body is the server's own reason.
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
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        result.error = "Serveren svarede med fejl: " +
                       (result.statusLine.empty() ? std::to_string(status) : result.statusLine);
        result.answer = readServiceAnswerBytes(body);
        base::writeDebugLog("httpGetData exception: " + result.error);
        return result;
    }
    result.ok = true;
    return result;
}

// Why an answer of status 2xx is not what the request expects; empty when it is.
std::optional<ServiceAnswer> unexpected(const HttpRequest& request, const std::string& body) {
    switch (request.expect) {
    case ExpectedAnswer::Any:
        return std::nullopt;
    case ExpectedAnswer::Raster:
        if (rasterOpens(body))
            return std::nullopt;
        return readServiceAnswerBytes(body);
    case ExpectedAnswer::Document: {
        ServiceAnswer answer = readServiceAnswerBytes(body);
        if (answer.kind == ServiceAnswer::Kind::Xml)
            return std::nullopt;
        return answer;
    }
    }
    return std::nullopt;
}

// The message of a file that cannot be written: a folder the program may not write into is
// named as such (a read-only project folder), anything else as the writer says it.
std::string writeFailureText(const std::string& file, const platform::AtomicFileWriter& writer) {
    const int code = writer.errorCode();
    std::filesystem::path folder =
        std::filesystem::path(platform::pathFromText(file)).parent_path();
    if (folder.empty())
        folder = ".";
    if ((code == EACCES || code == EPERM || code == EROFS) && ::access(folder.c_str(), W_OK) != 0)
        return "Mappen " + platform::pathToText(folder.string()) + " er skrivebeskyttet: " + file +
               std::string(" kan ikke gemmes ("_cp) + platform::systemErrorText(code) + ").";
    return writer.error();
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
    for (const std::string& form :
         {secret, encodeAddress(secret), request_parts::encodedValue(secret)})
        for (std::size_t at = out.find(form); at != std::string::npos; at = out.find(form, at))
            out.replace(at, form.size(), std::string(form.size(), '*'));
    return out;
}

HttpResult httpGetData(const HttpRequest& request, const std::string& file) {
    std::string body;
    HttpResult result = perform(request, body);
    if (!result.ok)
        return result;
    if (auto answer = unexpected(request, body)) {
        result.ok = false;
        result.answer = std::move(answer);
        result.error = "Svaret er ikke det, der blev bedt om";
        base::writeDebugLog("httpGetData exception: unexpected answer, " +
                            std::to_string(body.size()) + " bytes");
        return result;
    }
    base::writeDebugLog("httpGetData fname " + file);
    platform::AtomicFileWriter writer(platform::pathFromText(file));
    if (!writer.open() || !writer.append(body) || !writer.commit()) {
        result.ok = false;
        result.writeFailed = true;
        result.error = writeFailureText(file, writer);
        base::writeDebugLog("httpGetData exception: " + result.error);
    }
    return result;
}

DownloadProblem downloadProblem(const HttpResult& result, ServiceKind kind,
                                const std::string& source) {
    DownloadProblem p;
    if (result.ok)
        return p;
    const char* service = kind == ServiceKind::Wms   ? "WMS"
                          : kind == ServiceKind::Wcs ? "WCS"
                                                     : "WFS";
    if (result.writeFailed) {
        p.kind = DownloadProblem::Kind::NotSaved;
        p.text = result.error;
    } else if (result.answer && result.error.rfind("Serveren svarede med fejl", 0) == 0) {
        // An error status: the status line, and what the server wrote about it.
        p.kind = DownloadProblem::Kind::ServerAnswer;
        p.text = std::string(service) + "-serveren " + source + " svarede med fejl (" +
                 result.statusLine + ")" +
                 (result.answer->text.empty() ? std::string(".") : ":\r\n" + result.answer->text);
    } else if (result.answer) {
        p.kind = DownloadProblem::Kind::ServerAnswer;
        if (kind == ServiceKind::Wms)
            p.text = wmsNoPictureText(*result.answer, source);
        else if (kind == ServiceKind::Wcs)
            p.text = wcsNoGridText(*result.answer, source);
        else
            p.text = wfsAnswerProblem(*result.answer, source)
                         .value_or("WFS-serveren " + source + " sendte ingen GML-data.");
    } else {
        p.kind = DownloadProblem::Kind::NoAnswer;
        p.text = result.error;
    }
    return p;
}

HttpResult httpGetToMemory(const HttpRequest& request) {
    std::string body;
    HttpResult result = perform(request, body);
    if (result.ok)
        result.body = std::move(body);
    return result;
}

} // namespace zov::kuz
