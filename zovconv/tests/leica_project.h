#pragma once
// A project in which LEICA2ZOV runs through zovhost: the raw file and the labels file
// written, the observation catalogue read back without its three header lines.
#include "host_run.h"

#include <string>
#include <vector>

namespace zov::zovconv::testing {

class LeicaProject : public ProjectFixture {
protected:
    HostResult convertWith(const std::string& raw, const std::string& labels,
                           const std::string& mode = "-1") {
        write("raw.gsi", raw);
        write("labels.lab", labels);
        return host({"LEICA2ZOV", mode, path("raw.gsi"), path("out.obs"), path("labels.lab"),
                     dir.string()});
    }
    // The records after the two header comments and the raw-file comment.
    std::vector<std::string> body() const {
        auto lines = records("out.obs");
        if (lines.size() >= 3)
            lines.erase(lines.begin(), lines.begin() + 3);
        return lines;
    }
};

} // namespace zov::zovconv::testing
