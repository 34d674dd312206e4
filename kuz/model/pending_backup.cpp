#include "kuz/model/pending_backup.h"

#include "base/core/text_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace zov::kuz {

namespace fs = std::filesystem;

PendingBackup::~PendingBackup() {
    discard();
}

bool PendingBackup::prepare(const std::string& target, const std::string& backup,
                            std::string& error) {
    discard();
    std::error_code ec;
    // A file saved as its own ".bak" keeps no other copy.
    if (!fs::exists(target, ec) || fs::equivalent(target, backup, ec))
        return true;
    m_backup = backup;
    if (fs::is_regular_file(fs::symlink_status(target, ec))) {
        const std::string linked = backup + ".ny" + std::to_string(std::random_device{}());
        fs::create_hard_link(target, linked, ec);
        if (!ec) {
            m_linked = linked;
            return true;
        }
    }
    std::ifstream in(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        error = base::cannotOpenText(target);
        m_backup.clear();
        return false;
    }
    m_copy = std::make_unique<platform::AtomicFileWriter>(backup);
    if (!m_copy->open() || !m_copy->append(bytes)) {
        error = m_copy->error();
        discard();
        return false;
    }
    return true;
}

bool PendingBackup::commit(std::string& error) {
    bool ok = true;
    std::error_code ec;
    if (!m_linked.empty()) {
        // Two names of one file: a rename between them changes nothing, so the spare name
        // goes (the .bak already holds those bytes).
        if (fs::equivalent(m_linked, m_backup, ec))
            fs::remove(m_linked, ec);
        else
            fs::rename(m_linked, m_backup, ec);
        if (ec) {
            ok = false;
            error = base::cannotSaveText(m_backup);
        }
    } else if (m_copy && !m_copy->commit()) {
        ok = false;
        error = m_copy->error();
    }
    discard();
    return ok;
}

void PendingBackup::discard() {
    if (!m_linked.empty()) {
        std::error_code ec;
        fs::remove(m_linked, ec);
        m_linked.clear();
    }
    if (m_copy) {
        m_copy->discard();
        m_copy.reset();
    }
    m_backup.clear();
}

} // namespace zov::kuz
