// shp2zov: appends the vertices of a shapefile to a catalogue (companions/README.md).
#include "companions/core/shape_catalogue.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    using namespace zov::companions;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ShapeConversionOptions options;
    if (!parseShapeConversionArguments(arguments, options)) {
        std::printf("%s\n", shp2zovUsage);
        return 1;
    }
    const std::time_t clock = std::time(nullptr);
    std::tm now{};
    localtime_r(&clock, &now);
    try {
        const ShapeConversionResult result = convertShapefile(options, now);
        for (const std::string& message : result.messages)
            std::printf("%s\n", message.c_str());
        return result.exitCode;
    } catch (const std::bad_alloc&) {
        // Memory for a huge shape: the catalogue is left as it was.
        std::printf("Shapefilen %s kan ikke konverteres (ikke hukommelse nok). Kataloget er ikke "
                    "ændret\n",
                    options.shapeBase.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::printf("Shapefilen %s kan ikke konverteres (%s). Kataloget er ikke ændret\n",
                    options.shapeBase.c_str(), e.what());
        return 1;
    }
}
