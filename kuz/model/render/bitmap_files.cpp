#include "kuz/model/render/bitmap_files.h"

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <filesystem>

namespace zov::kuz::render {

using namespace zov::platform::literals;

namespace {
// The codec name of a bitmap file's extension; empty when it is none.
const char* formatOf(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (ext == ".BMP")
        return "BMP";
    if (ext == ".GIF")
        return "GIF";
    if (ext == ".PNG")
        return "PNG";
    if (ext == ".TIF")
        return "TIFF";
    if (ext == ".JPG")
        return "JPEG";
    return "";
}

void refuseFormat() {
    platform::ui().showError("Vælg et gyldigt bitmap format.."_cp);
}
} // namespace

bool isBitmapFileName(const std::string& file) {
    return *formatOf(file) != '\0';
}

std::optional<QImage> loadBitmapFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const char* format = formatOf(file);
    if (!*format) {
        refuseFormat();
        return std::nullopt;
    }
    QImageReader reader(QString::fromStdString(file));
    // The content decides: a PNG saved as .bmp still opens.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        platform::ui().showError("Fejl i fil:\n\r" + file);
        return std::nullopt;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}

bool saveBitmapFile(const std::string& file, const QImage& bitmap) {
    const char* format = formatOf(file);
    if (!*format) {
        refuseFormat();
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, format))
        return false;
    return platform::writeFileAtomically(
        file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace zov::kuz::render
