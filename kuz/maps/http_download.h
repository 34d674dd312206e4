#pragma once
// One HTTP or HTTPS GET of a web service address: the body collected in memory, then
// written to a file or handed back. Each call has its own client, so worker threads may
// download at the same time. Failures are reported in the result, never shown.

#include "kuz/maps/capabilities.h"
#include "kuz/maps/service_answers.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace zov::kuz {

// What an answer must be before it may replace a file: anything, a picture or height grid
// GDAL opens (WMS, WCS), or a well-formed XML document that is no exception report (WFS).
enum class ExpectedAnswer { Any, Raster, Document };

struct HttpRequest {
    std::string address; // as the request was built (Windows-1252); encoded here
    bool basicAuthentication = false;
    std::string login, password;
    std::string contentType;
    long connectTimeoutMs = 100000;
    long readTimeoutMs = 300000;
    // Called with the encoded address, password as asterisks, before the request is sent
    // ("Vis Request"); the caller shows it on its main thread.
    std::function<void(const std::string&)> showRequest;
    // Set from another thread to end the request at once (a cancelled task, a closing
    // window); the request then fails and writes nothing.
    const std::atomic<bool>* cancel = nullptr;
    ExpectedAnswer expect = ExpectedAnswer::Any;
};

struct HttpResult {
    bool ok = false;
    std::string statusLine; // the answer's status line, when there was an answer
    std::string error;      // why it failed
    std::string body;       // httpGetToMemory only
    bool cancelled = false; // ended by `cancel`
    // The server answered, but with an error status or something else than was asked (an
    // exception report, an empty answer, garbage): what it sent, for the message. Nothing
    // was written.
    std::optional<ServiceAnswer> answer;
    // The answer was good, but the file could not be written (`error` says why: a folder
    // that cannot be written into by name).
    bool writeFailed = false;
};

// Percent-encodes what may not stand in an address (blanks, quotes, angle brackets, bytes
// outside ASCII as their UTF-8 form ...); the characters that structure it stay, and so
// does a "%" already there.
std::string encodeAddress(std::string_view address);

// The address with the value of a password parameter as asterisks.
std::string maskPassword(const std::string& address, const std::string& password);

// GET into `file` (created or replaced whole, and only by an answer of the expected kind:
// a failed, garbage or error answer never replaces the file there). ok is false on no
// connection, a time-out, a TLS failure, an HTTP error status, an answer of another kind or
// a file that cannot be written.
HttpResult httpGetData(const HttpRequest& request, const std::string& file);
// The same with the body kept in memory (capabilities documents); an error status fails
// with the server's answer in `answer`.
HttpResult httpGetToMemory(const HttpRequest& request);

// How a failed download is told: the server's own answer (its error report or text, for a
// window "Fejl"), a file that could not be saved (a read-only folder by name), or no answer
// at all (no connection, a time-out, a cancel: the status panel says it).
struct DownloadProblem {
    enum class Kind { None, NoAnswer, ServerAnswer, NotSaved };
    Kind kind = Kind::None;
    std::string text;
};
DownloadProblem downloadProblem(const HttpResult& result, ServiceKind kind,
                                const std::string& source);

} // namespace zov::kuz
