/*
 * Converts the four gift lists to and from one JSON object keyed by category text, each category
 * an array of entry objects holding the field members plus an optional "Id" and "StatusBy".
 * Writing goes through GiftListsToJsonObject and then JsonText. Reading goes through
 * JsonRootObject, which refuses text that does not parse, text SilentJsonChange flags, and a root
 * that is no object. GiftListsFromJsonObject then checks the category keys, builds each entry with
 * entryFromJson, and refuses an Id given to two entries anywhere in the four lists. Every refusal
 * is a UserFacingError that names the entry by its category and its position counted from one.
 */
#include "GiftListJson.h"

#include "giftlist/GiftFields.h"
#include "giftlist/GiftList.h"
#include "giftlist/StrictJson.h"
#include "platform/ErrorReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QUuid>

#include <utility>

#include <algorithm>

namespace quorvel {

namespace {

const QString kIdMember = QStringLiteral("Id");
const QString kStatusByMember = QStringLiteral("StatusBy");

// True for "Id", "StatusBy" or any name FieldName gives for kGiftFields; every other key makes
// entryFromJson refuse the entry.
bool isMember(const QString& key)
{
    if (key == kIdMember || key == kStatusByMember)
        return true;
    return std::any_of(kGiftFields.begin(), kGiftFields.end(), [&](GiftField field) { return FieldName(field) == key; });
}

GiftEntry entryFromJson(const QJsonValue& value, const QString& category, qsizetype position)
{
    // position counts from zero and the message from one: the first entry of "Friends" reads as
    // entry 1 of "Friends".
    const QString where = QStringLiteral("entry %1 of \"%2\"").arg(position + 1).arg(category);
    if (!value.isObject())
        throw UserFacingError(QStringLiteral("The %1 is not an object.").arg(where));
    const QJsonObject object = value.toObject();
    // Every member is checked for a known key, text and valid UTF-16 before any field is set, so
    // these refusals come before a status refusal for the same entry.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!isMember(it.key()))
            throw UserFacingError(QStringLiteral("The %1 has an unknown member \"%2\".").arg(where, it.key()));
        if (!it.value().isString())
            throw UserFacingError(QStringLiteral("The member \"%1\" of the %2 is not text.").arg(it.key(), where));
        // A lone surrogate ("\ud83c") is no character: a workbook holding one is rejected by its readers.
        if (!it.value().toString().isValidUtf16())
            throw UserFacingError(QStringLiteral("The member \"%1\" of the %2 is not valid text: it holds half of a "
                                                 "character pair (a lone surrogate).")
                                      .arg(it.key(), where));
    }
    GiftEntry entry;
    for (GiftField field : kGiftFields) {
        const QJsonValue member = object.value(FieldName(field));
        // A missing field member leaves that field as a fresh GiftEntry holds it.
        if (member.isUndefined())
            continue;
        // The message names the entry by whatever Name has been set so far in kGiftFields order,
        // which can still be empty.
        if (!SetFieldValue(entry, field, member.toString()))
            throw UserFacingError(QStringLiteral("The status \"%1\" of the entry %2 (\"%3\") of \"%4\" is unknown; "
                                                 "a status is %5.")
                                      .arg(member.toString(), QString::number(position + 1), entry.Name, category,
                                           StatusChoicesText()));
    }
    // An absent Id reads as empty text and is accepted. A non-empty one must equal what QUuid
    // writes back without braces, so a braced or uppercase form that QUuid reads but writes
    // differently is refused.
    entry.Id = object.value(kIdMember).toString();
    if (!entry.Id.isEmpty() && QUuid::fromString(entry.Id).toString(QUuid::WithoutBraces) != entry.Id)
        throw UserFacingError(QStringLiteral("The Id \"%1\" of the %2 is no id as Quorvel writes them (a UUID "
                                             "such as \"0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03\").")
                                  .arg(entry.Id, where));
    // StatusBy is taken as it stands; absent reads as empty.
    entry.StatusBy = object.value(kStatusByMember).toString();
    return entry;
}

} // namespace

QByteArray GiftListsToJson(const GiftLists& lists)
{
    return JsonText(GiftListsToJsonObject(lists));
}

QByteArray JsonText(const QJsonObject& root)
{
    // The indented text goes through WithByteOrderMarksEscaped before it is returned as the file's
    // bytes.
    return WithByteOrderMarksEscaped(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QJsonObject GiftListsToJsonObject(const GiftLists& lists)
{
    QJsonObject root;
    for (GiftCategory category : kGiftCategories) {
        QJsonArray array;
        for (const GiftEntry& entry : lists[CategoryIndex(category)]) {
            QJsonObject object;
            for (GiftField field : kGiftFields)
                object.insert(FieldName(field), FieldValue(entry, field));
            // Id and StatusBy are written only when non-empty, and reading treats an absent member
            // as empty, so both survive a round trip.
            if (!entry.Id.isEmpty())
                object.insert(kIdMember, entry.Id);
            if (!entry.StatusBy.isEmpty())
                object.insert(kStatusByMember, entry.StatusBy);
            array.append(object);
        }
        // Each category is written, even with an empty array.
        root.insert(CategoryText(category), array);
    }
    return root;
}

GiftLists GiftListsFromJson(const QByteArray& json)
{
    return GiftListsFromJsonObject(JsonRootObject(json));
}

QJsonObject JsonRootObject(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw UserFacingError(QStringLiteral("The file is not valid JSON: %1 at offset %2.")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    // Runs on the raw bytes after a parse that succeeded; any non-empty description refuses the
    // whole file.
    if (const QString change = SilentJsonChange(json); !change.isEmpty())
        throw UserFacingError(QStringLiteral("The file would not be read as written. %1").arg(change));
    if (!document.isObject())
        throw UserFacingError(QStringLiteral("The file must hold one JSON object with the four categories."));
    return document.object();
}

GiftLists GiftListsFromJsonObject(const QJsonObject& root)
{
    // Every key is checked before any entry is read, so one unknown category refuses the file even
    // when every list in it is well formed.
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
        // A category missing from the file stays an empty list.
        if (value.isUndefined())
            continue;
        if (!value.isArray())
            throw UserFacingError(QStringLiteral("\"%1\" must be a list of entries.").arg(name));
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            lists[CategoryIndex(category)].push_back(entryFromJson(array.at(i), name, i));
    }
    // std::exchange returns the flag an id had before and sets it, so the second entry holding an
    // id throws. Empty ids are skipped. Lists are walked in CategoryIndex order: when a Family
    // entry and a Friends entry share an id, the message names the Friends entry.
    QHash<QString, bool> ids;
    for (const auto& entries : lists)
        for (const GiftEntry& entry : entries)
            if (!entry.Id.isEmpty() && std::exchange(ids[entry.Id], true))
                throw UserFacingError(QStringLiteral("The Id \"%1\" is given to two entries (\"%2\").").arg(entry.Id, entry.Name));
    return lists;
}

} // namespace quorvel
