#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

namespace quorvel {

// Keys and values of one settings section, in the order they are written.
using SettingsValues = QList<std::pair<QString, QString>>;

// What QSettings reads from an INI text: "section/key" -> value. Lines it cannot parse are
// skipped; every other value is there.
struct IniValues {
    QVariantMap values;
    QString error; // the text could not be parsed at all (no private temporary file)
};
IniValues ReadIniText(const QByteArray& text);

// An INI text with `values` set in `section` and every other value kept, in QSettings' own
// form, checked by reading it back before it is returned.
struct IniUpdate {
    QByteArray text;
    // False when the old text held lines QSettings could not parse; they are not in `text`.
    bool oldTextWasClean = true;
    QString error; // non-empty: no text was made
};
IniUpdate UpdateIniText(const QByteArray& oldText, const QString& section, const SettingsValues& values);

} // namespace quorvel
