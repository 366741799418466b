#include "GiftListJson.h"

#include "giftlist/GiftList.h"
#include "giftlist/StrictJson.h"
#include "platform/ErrorReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel {

namespace {

const std::array<QString, GiftEntry::kFieldCount> kMemberNames = {
    QStringLiteral("Name"), QStringLiteral("Likes"), QStringLiteral("Present"), QStringLiteral("Cost"),
    QStringLiteral("Email")};

GiftEntry entryFromJson(const QJsonValue& value, const QString& category, qsizetype position)
{
    const QString where = QStringLiteral("entry %1 of \"%2\"").arg(position + 1).arg(category);
    if (!value.isObject())
        throw UserFacingError(QStringLiteral("The %1 is not an object.").arg(where));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(kMemberNames.begin(), kMemberNames.end(), it.key()) == kMemberNames.end())
            throw UserFacingError(QStringLiteral("The %1 has an unknown member \"%2\".").arg(where, it.key()));
        if (!it.value().isString())
            throw UserFacingError(QStringLiteral("The member \"%1\" of the %2 is not text.").arg(it.key(), where));
        // A lone surrogate ("\ud83c") is no character: a workbook holding one is rejected by its readers.
        if (!it.value().toString().isValidUtf16())
            throw UserFacingError(QStringLiteral("The member \"%1\" of the %2 is not valid text: it holds half of a "
                                                 "character pair (a lone surrogate).")
                                      .arg(it.key(), where));
    }
    std::array<QString, GiftEntry::kFieldCount> fields;
    for (int i = 0; i < GiftEntry::kFieldCount; ++i)
        fields[i] = object.value(kMemberNames[i]).toString();
    return GiftEntry::fromFields(fields);
}

} // namespace

QByteArray GiftListsToJson(const GiftLists& lists)
{
    QJsonObject root;
    for (GiftCategory category : kGiftCategories) {
        QJsonArray array;
        for (const GiftEntry& entry : lists[CategoryIndex(category)]) {
            QJsonObject object;
            const auto fields = entry.fields();
            for (int i = 0; i < GiftEntry::kFieldCount; ++i)
                object.insert(kMemberNames[i], fields[i]);
            array.append(object);
        }
        root.insert(CategoryText(category), array);
    }
    return WithByteOrderMarksEscaped(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

GiftLists GiftListsFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw UserFacingError(QStringLiteral("The file is not valid JSON: %1 at offset %2.")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    if (const QString change = SilentJsonChange(json); !change.isEmpty())
        throw UserFacingError(QStringLiteral("The file would not be read as written. %1").arg(change));
    if (!document.isObject())
        throw UserFacingError(QStringLiteral("The file must hold one JSON object with the four categories."));
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!CategoryFromText(it.key()))
            throw UserFacingError(QStringLiteral("Unknown category \"%1\"; the categories are \"Family\", "
                                                 "\"Relatives\", \"Friends\" and \"Knowable people\".")
                                      .arg(it.key()));
    }
    GiftLists lists;
    for (GiftCategory category : kGiftCategories) {
        const QString name = CategoryText(category);
        const QJsonValue value = root.value(name);
        if (value.isUndefined())
            continue;
        if (!value.isArray())
            throw UserFacingError(QStringLiteral("\"%1\" must be a list of entries.").arg(name));
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            lists[CategoryIndex(category)].push_back(entryFromJson(array.at(i), name, i));
    }
    return lists;
}

} // namespace quorvel
