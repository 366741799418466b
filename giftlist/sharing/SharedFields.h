#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::sharing {

// The fields a shared operation may name, and what each may hold.
namespace Field {
inline const QString Category = QStringLiteral("Category");
inline const QString Order = QStringLiteral("Order");
inline const QString Name = QStringLiteral("Name");
inline const QString Likes = QStringLiteral("Likes");
inline const QString Present = QStringLiteral("Present");
inline const QString Cost = QStringLiteral("Cost");
inline const QString Email = QStringLiteral("Email");
inline const QString Status = QStringLiteral("Status");
inline const QString StatusBy = QStringLiteral("StatusBy");
// "1": the person was deleted; any later change to the person brings them back.
inline const QString Deleted = QStringLiteral("Deleted");
} // namespace Field

const QStringList& SharedFieldNames();

// Why value cannot stand in field (empty when it can): another device's file is untrusted.
QString FieldValueProblem(const QString& field, const QString& value);

// A person's or device's id: a UUID, written without braces.
bool IsSharedId(const QString& text);
QString NewSharedId();

} // namespace quorvel::sharing
