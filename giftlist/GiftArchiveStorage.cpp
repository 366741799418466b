#include "GiftArchiveStorage.h"

#include "platform/ErrorReport.h"

#include <QJsonDocument>

namespace quorvel {

QString EncodeArchive(const GiftArchive& archive)
{
    if (!archive.unreadable.isEmpty())
        return archive.unreadable;
    if (archive.empty())
        return {};
    return QString::fromUtf8(QJsonDocument(ArchiveToJson(archive)).toJson(QJsonDocument::Compact));
}

GiftArchive DecodeArchive(const QString& value)
{
    if (value.isEmpty())
        return {};
    try {
        return ArchiveFromJson(JsonRootObject(value.toUtf8()));
    } catch (const UserFacingError&) {
        GiftArchive kept;
        kept.unreadable = value;
        return kept;
    }
}

} // namespace quorvel
