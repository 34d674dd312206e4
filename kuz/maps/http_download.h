#pragma once
// One HTTP or HTTPS GET of a web service address: the body collected in memory, then
// written to a file or handed back. Each call has its own client, so worker threads may
// download at the same time. Failures are reported in the result, never shown.

#include <atomic>
#include <functional>
#include <string>

namespace zov::kuz {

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
};

struct HttpResult {
    bool ok = false;
    std::string statusLine; // the answer's status line, when there was an answer
    std::string error;      // why it failed
    std::string body;       // httpGetToMemory only
    bool cancelled = false; // ended by `cancel`
};

// Percent-encodes what may not stand in an address (blanks, quotes, angle brackets, bytes
// outside ASCII as their UTF-8 form ...); the characters that structure it stay, and so
// does a "%" already there.
std::string encodeAddress(std::string_view address);

// The address with the value of a password parameter as asterisks.
std::string maskPassword(const std::string& address, const std::string& password);

// GET into `file` (created or replaced whole). ok is false on no connection, a time-out, a
// TLS failure, an HTTP error status or a file that cannot be written.
HttpResult httpGetData(const HttpRequest& request, const std::string& file);
// The same with the body kept in memory (capabilities documents).
HttpResult httpGetToMemory(const HttpRequest& request);

} // namespace zov::kuz
