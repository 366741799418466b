#include "GiftFields.h"

#include "giftlist/ValueTexts.h"

namespace quorvel {

namespace {

constexpr ValueText<GiftField> kFieldNames[] = {
    {GiftField::Name, u"Name"}, {GiftField::Likes, u"Likes"}, {GiftField::Present, u"Present"},
    {GiftField::Cost, u"Cost"}, {GiftField::Email, u"Email"}, {GiftField::Status, u"Status"}};

QString* textField(GiftEntry& entry, GiftField field)
{
    switch (field) {
    case GiftField::Name:
        return &entry.Name;
    case GiftField::Likes:
        return &entry.Likes;
    case GiftField::Present:
        return &entry.Present;
    case GiftField::Cost:
        return &entry.Cost;
    case GiftField::Email:
        return &entry.Email;
    case GiftField::Status:
        break;
    }
    return nullptr;
}

} // namespace

QString FieldName(GiftField field)
{
    return TextOfValue(kFieldNames, field);
}

QString FieldValue(const GiftEntry& entry, GiftField field)
{
    if (field == GiftField::Status)
        return StatusText(entry.Status);
    return *textField(const_cast<GiftEntry&>(entry), field);
}

bool SetFieldValue(GiftEntry& entry, GiftField field, const QString& text)
{
    if (field != GiftField::Status) {
        *textField(entry, field) = text;
        return true;
    }
    const std::optional<GiftStatus> status = StatusFromText(text);
    if (status)
        entry.Status = *status;
    return status.has_value();
}

} // namespace quorvel
