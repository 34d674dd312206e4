// Seed-file copy (see dgn_seed.h).
#include "cadconv/dgn_seed.h"

namespace zov::cadconv {

SeedStatus copySeed(DgnReader& seed, DgnWordStream& out) {
    seed.seek(1);
    DgnWordStream copy;
    DgnElement e;
    SeedStatus status = SeedStatus::Copied;
    for (;;) {
        const ReadStatus s = seed.next(e);
        if (s == ReadStatus::Element) {
            copy.append(e.words);
            continue;
        }
        if (s == ReadStatus::NotDesignFile)
            status = SeedStatus::NotDesignFile;
        else if (s != ReadStatus::End)
            status = SeedStatus::Corrupt;
        else if (copy.words().empty())
            status = SeedStatus::NotDesignFile; // an empty seed has no header either
        break;
    }
    seed.seek(1);
    if (status == SeedStatus::Copied)
        out.append(copy.words());
    return status;
}

} // namespace zov::cadconv
