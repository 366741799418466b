/*
 * Checks what other devices' files may put into a shared field, and the form of shared ids.
 * FieldValueProblem goes by the field name first: closed lists for Category and Status, a short
 * digit string for Order, exactly "1" for Deleted, and length and NUL bounds for every other known
 * field; an unknown name is refused. IsSharedId accepts the canonical lower-case form that
 * NewSharedId writes.
 */
#include "giftlist/sharing/SharedFields.h"

#include <QUuid>

namespace quorvel::sharing {

namespace {
// As for what is typed into an entry box: what a cell of the sheet can hold.
constexpr int kLongestText = 32767;
constexpr int kLongestClaimant = 200;
// At most nine digits, so every accepted position is below 1,000,000,000.
constexpr int kDigitsOfOrder = 9;

const QStringList kCategories = {QStringLiteral("Family"), QStringLiteral("Relatives"), QStringLiteral("Friends"),
                                 QStringLiteral("Knowable people")};
const QStringList kStatuses = {QStringLiteral("Idea"), QStringLiteral("Ordered"), QStringLiteral("Bought"),
                               QStringLiteral("Wrapped"), QStringLiteral("Given")};

QString textProblem(const QString& value, int longest)
{
    // Length is checked before content, and an empty value passes both checks.
    if (value.size() > longest)
        return QStringLiteral("longer than %1 characters").arg(longest);
    if (value.contains(QChar(0)))
        return QStringLiteral("holds a NUL character");
    return {};
}

bool isOrder(const QString& value)
{
    // Only ASCII digits are allowed, and leading zeros pass: "007" is accepted.
    if (value.isEmpty() || value.size() > kDigitsOfOrder)
        return false;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

const QStringList& SharedFieldNames()
{
    static const QStringList names = {Field::Category, Field::Order,  Field::Name,   Field::Likes,
                                      Field::Present,  Field::Cost,   Field::Email,  Field::Status,
                                      Field::StatusBy, Field::Deleted};
    return names;
}

QString FieldValueProblem(const QString& field, const QString& value)
{
    if (field == Field::Category)
        return kCategories.contains(value) ? QString() : QStringLiteral("is no category");
    if (field == Field::Status)
        return kStatuses.contains(value) ? QString() : QStringLiteral("is no status");
    if (field == Field::Order)
        return isOrder(value) ? QString() : QStringLiteral("is no position");
    if (field == Field::Deleted)
        return value == QLatin1String("1") ? QString() : QStringLiteral("is not \"1\"");
    if (field == Field::StatusBy)
        return textProblem(value, kLongestClaimant);
    // Deleted is in this list too but never reaches here, as its own check returns first.
    if (SharedFieldNames().contains(field))
        return textProblem(value, kLongestText);
    return QStringLiteral("is no field");
}

bool IsSharedId(const QString& text)
{
    // The canonical form only (lower-case hex in 8-4-4-4-12 groups), so one id has one spelling.
    if (text.size() != 36)
        return false;
    // Stays false only when every hex digit is '0', and such an id is refused.
    bool anyDigitSet = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) {
            // Upper-case hex falls through to the last branch and is refused.
            anyDigitSet = anyDigitSet || c != u'0';
        } else {
            return false;
        }
    }
    return anyDigitSet;
}

QString NewSharedId()
{
    // QUuid writes lower-case hex in 36 characters without braces, the form IsSharedId accepts.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace quorvel::sharing
