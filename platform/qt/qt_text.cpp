#include "platform/qt/qt_text.h"

#include "platform/cp1252.h"

#include <QFile>

namespace zov::platform {

QString toQString(std::string_view cp1252) {
    QString out(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* data = out.data();
    for (std::size_t i = 0; i < cp1252.size(); ++i)
        data[i] =
            QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(cp1252[i]))));
    return out;
}

std::string fromQString(const QString& text, bool* lossy) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    bool lost = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // a character beyond the BMP: never in the code page
        const int byte = c.isSurrogate() ? -1 : unicodeToCp1252(c.unicode());
        if (byte < 0) {
            out.push_back('?');
            lost = true;
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    if (lossy)
        *lossy = lost;
    return out;
}

QString toQString(const SystemPath& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

SystemPath pathFromQString(const QString& path) {
    return SystemPath(QFile::encodeName(path).toStdString());
}

} // namespace zov::platform
