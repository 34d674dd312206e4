#pragma once
// The passwords of the web service sources in the user's credential store (the desktop's
// Secret Service through QtKeychain). Where the machine has no such store (no keyring
// daemon, a headless session), the passwords live in memory for this run only, with one
// Danish note saying so; they are never written to a file in clear.

#include "kuz/maps/web_source_files.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz::maps {

// The passwords of this run only.
class MemoryPasswordStore : public PasswordStore {
public:
    std::optional<std::string> password(std::string_view kind, std::string_view name) override;
    bool storePassword(std::string_view kind, std::string_view name,
                       std::string_view password) override;

private:
    std::map<std::string, std::string> m_passwords;
};

// The note shown once when the credential store cannot be used.
std::string noCredentialStoreNote();

class KeychainPasswordStore : public PasswordStore {
public:
    // `service` names the entries in the store ("ZOV KUZ").
    explicit KeychainPasswordStore(QString service = QStringLiteral("ZOV KUZ"));
    std::optional<std::string> password(std::string_view kind, std::string_view name) override;
    // False when the credential store could not keep it (the password then lives in
    // memory for this run).
    bool storePassword(std::string_view kind, std::string_view name,
                       std::string_view password) override;
    // False once the credential store has failed: memory only from then on.
    bool storeAvailable() const { return !m_failed; }

private:
    void storeFailed(const QString& why);

    QString m_service;
    bool m_failed = false;
    MemoryPasswordStore m_memory;
};

} // namespace zov::kuz::maps
