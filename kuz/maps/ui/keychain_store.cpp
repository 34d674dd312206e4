#include "kuz/maps/ui/keychain_store.h"

#include "base/core/program_services.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace zov::kuz::maps {

using namespace platform::literals;

namespace {

// A job of the store run to its end; the store answers within milliseconds, so a few
// seconds without an answer count as no store.
bool runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    // Never the library's clear-text fallback file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

QString keyOf(std::string_view kind, std::string_view name) {
    return QString::fromStdString(platform::cp1252ToUtf8(kind)) + '/' +
           QString::fromStdString(platform::cp1252ToUtf8(name));
}

} // namespace

std::optional<std::string> MemoryPasswordStore::password(std::string_view kind,
                                                         std::string_view name) {
    const auto it = m_passwords.find(std::string(kind) + '\n' + std::string(name));
    if (it == m_passwords.end())
        return std::nullopt;
    return it->second;
}

bool MemoryPasswordStore::storePassword(std::string_view kind, std::string_view name,
                                        std::string_view password) {
    m_passwords[std::string(kind) + '\n' + std::string(name)] = std::string(password);
    return true;
}

std::string noCredentialStoreNote() {
    // In short lines: the information window does not wrap, and a long line ran past its edge.
    return std::string("Systemets nøglering kan ikke bruges.\r\n"
                       "Adgangskoder til WMS/WCS-kilder huskes kun, til KUZ lukkes,\r\n"
                       "og skal indtastes igen ved næste start."_cp);
}

KeychainPasswordStore::KeychainPasswordStore(QString service) : m_service(std::move(service)) {}

void KeychainPasswordStore::storeFailed(const QString& why) {
    if (m_failed)
        return;
    m_failed = true;
    base::writeDebugLog("Keychain: " + why.toStdString());
    platform::ui().showInfo(noCredentialStoreNote());
}

std::optional<std::string> KeychainPasswordStore::password(std::string_view kind,
                                                           std::string_view name) {
    if (auto kept = m_memory.password(kind, name))
        return kept;
    if (m_failed)
        return std::nullopt;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(keyOf(kind, name));
    if (!runJob(job)) {
        storeFailed(QStringLiteral("no answer"));
        return std::nullopt;
    }
    if (job.error() == QKeychain::NoError) {
        const std::string password = platform::utf8ToCp1252(job.textData().toStdString());
        m_memory.storePassword(kind, name, password);
        return password;
    }
    if (job.error() != QKeychain::EntryNotFound)
        storeFailed(job.errorString());
    return std::nullopt;
}

bool KeychainPasswordStore::storePassword(std::string_view kind, std::string_view name,
                                          std::string_view password) {
    m_memory.storePassword(kind, name, password);
    if (m_failed)
        return false;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(keyOf(kind, name));
    job.setTextData(QString::fromStdString(platform::cp1252ToUtf8(password)));
    if (runJob(job) && job.error() == QKeychain::NoError)
        return true;
    storeFailed(job.errorString());
    return false;
}

} // namespace zov::kuz::maps
