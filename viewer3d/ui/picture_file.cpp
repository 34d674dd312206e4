/*
 * Encodes the picture completely in memory and then passes the finished bytes to an atomic file
 * writer, so a failed encoding does not reach the target file.
 */
#include "viewer3d/ui/picture_file.h"

#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/qt/qt_text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace zov::viewer3d {

std::string writePicture(const QImage& picture, const std::string& file) {
    // Only the last suffix counts, in upper or lower case: "kort.v2.Jpg" is written as JPG.
    const QString suffix = QFileInfo(QString::fromStdString(file)).suffix().toUpper();
    QByteArray format;
    if (suffix == QLatin1String("BMP"))
        format = "BMP";
    else if (suffix == QLatin1String("GIF"))
        format = "GIF";
    else if (suffix == QLatin1String("PNG"))
        format = "PNG";
    else if (suffix == QLatin1String("TIF") || suffix == QLatin1String("TIFF"))
        format = "TIFF";
    else if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
        format = "JPG";
    // A known suffix is not enough, because Qt's writers are partly plugins that may be absent. Qt
    // lists its formats in lower case, hence toLower().
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format.toLower()))
        return "Ukendt billedformat: " + platform::fromQString(QString::fromStdString(file)) +
               " (bmp, gif, png, tif eller jpg)";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format.constData()))
        return base::cannotSaveText(file);
    platform::AtomicFileWriter writer(file);
    // The calls stop at the first failure, and commit() comes last, when all bytes are appended.
    if (!writer.open() ||
        !writer.append(std::string_view(bytes.constData(), std::size_t(bytes.size()))) ||
        !writer.commit())
        return writer.error();
    return {};
}

} // namespace zov::viewer3d
