#pragma once
// The ".bak" of a file about to be saved over. It is made beside the file under a name of
// its own before the new bytes are written, and takes the ".bak" name only once the save
// has succeeded: a save that fails leaves the folder exactly as it was, the old ".bak"
// included. Where the file system allows, the old file gets a second name (nothing is
// copied); elsewhere its bytes are copied.

#include "platform/atomic_file.h"

#include <memory>
#include <string>

namespace zov::kuz {

class PendingBackup {
public:
    PendingBackup() = default;
    // Discards what `commit` did not take.
    ~PendingBackup();
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    // Keeps the present `target` (nothing when there is none); false with the message in
    // `error` when it cannot be read or its copy written.
    bool prepare(const std::string& target, const std::string& backup, std::string& error);
    // The kept file becomes `backup`; false with the message in `error` when it cannot.
    bool commit(std::string& error);
    void discard();

private:
    std::string m_backup;
    std::string m_linked; // the target's second name, until the commit renames it
    std::unique_ptr<platform::AtomicFileWriter> m_copy;
};

} // namespace zov::kuz
