#include "CursorFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace quorvel {

namespace {

// The first image's hot spot from the file's directory; (0, 0) when the header says otherwise.
QPoint HotSpot(const QByteArray& data)
{
    constexpr int kDirectorySize = 6;
    constexpr int kEntrySize = 16;
    if (data.size() < kDirectorySize + kEntrySize)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (qFromLittleEndian<quint16>(bytes + 2) != 2) // 2: cursor, 1: icon
        return {};
    const uchar* entry = bytes + kDirectorySize;
    return {qFromLittleEndian<quint16>(entry + 4), qFromLittleEndian<quint16>(entry + 6)};
}

} // namespace

std::optional<QCursor> LoadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QPoint hot = HotSpot(data);
    if (hot.x() >= image.width() || hot.y() >= image.height())
        hot = {};
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

} // namespace quorvel
