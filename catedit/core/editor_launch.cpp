#include "catedit/core/editor_launch.h"

namespace zov::catedit {

platform::ProcessRequest zoveditorRequest(const std::string& programFolder,
                                          const std::string& projectFolder,
                                          const std::string& catalogue) {
    platform::ProcessRequest request;
    request.program =
        programFolder.empty() ? std::string("zoveditor") : programFolder + "/zoveditor";
    request.arguments = {projectFolder, catalogue};
    request.workingFolder = projectFolder;
    request.wait = false;
    return request;
}

bool startZoveditor(const std::string& programFolder, const std::string& projectFolder,
                    const std::string& catalogue, std::string* error) {
    return platform::processRunner().run(zoveditorRequest(programFolder, projectFolder, catalogue),
                                         error);
}

} // namespace zov::catedit
