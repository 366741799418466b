/*
 * Scans raw JSON bytes that Qt's reader already accepted, in one pass. It tracks only where
 * strings start and a stack of open objects and arrays. It relies on the text being valid JSON, so
 * every string closes and the brackets nest.
 */
#include "StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <vector>

namespace quorvel {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// One open bracket: whether it is an object, whether the next string is a key, and the keys seen
// in it so far.
struct Container {
    bool object = false;
    bool expectingKey = false;
    QSet<QString> keys;
};

// A key as the reader decodes it (escapes included).
QString decodedKey(const QByteArray& quoted)
{
    const QJsonDocument document = QJsonDocument::fromJson('[' + quoted + ']');
    return document.array().at(0).toString();
}

QString at(const QByteArray& json, qsizetype offset)
{
    const QByteArray before = json.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    // The column counts UTF-16 units of the line, not bytes: "é" is two bytes but one column.
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("Line %1, column %2").arg(before.count('\n') + 1).arg(column);
}

} // namespace

QString SilentJsonChange(const QByteArray& json)
{
    // A mark at the very start is skipped; only later ones are reported.
    const qsizetype start = json.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::vector<Container> open;
    qsizetype stringStart = -1;
    for (qsizetype i = start; i < json.size(); ++i) {
        const char c = json.at(i);
        // Checked before the string state, so a mark both inside and outside strings is reported.
        if (uchar(c) == 0xEF && json.mid(i, kByteOrderMark.size()) == kByteOrderMark)
            return at(json, i) + QStringLiteral(": a raw U+FEFF (byte order mark) would be lost; write it as \\ufeff.");
        if (stringStart >= 0) {
            if (uchar(c) < 0x20)
                return at(json, i) + QStringLiteral(": a raw control character (U+%1) inside a text; write it as \\u%1.")
                                         .arg(int(uchar(c)), 4, 16, QLatin1Char('0'));
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                Container* top = open.empty() ? nullptr : &open.back();
                // An object starts out expecting a key, and a comma in it expects one again; only
                // the first string after that is a key, never a value.
                if (top && top->object && top->expectingKey) {
                    const QString key = decodedKey(json.mid(stringStart, i + 1 - stringStart));
                    if (top->keys.contains(key))
                        return at(json, stringStart) + QStringLiteral(": the key \"%1\" stands twice in one object; "
                                                                      "only the last would be read.")
                                                           .arg(key);
                    top->keys.insert(key);
                    top->expectingKey = false;
                }
                stringStart = -1;
            }
            continue;
        }
        if (c == '"')
            stringStart = i;
        else if (c == '{')
            open.push_back({true, true, {}});
        else if (c == '[')
            open.push_back({false, false, {}});
        else if ((c == '}' || c == ']') && !open.empty())
            open.pop_back();
        else if (c == ',' && !open.empty() && open.back().object)
            open.back().expectingKey = true;
        else if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return at(json, i) + QStringLiteral(": a raw control character (U+%1) in the file.")
                                     .arg(int(uchar(c)), 4, 16, QLatin1Char('0'));
    }
    return {};
}

QByteArray WithByteOrderMarksEscaped(QByteArray json)
{
    // In UTF-8 these three bytes are that character and nothing else, and outside a string Qt
    // writes none.
    return json.replace(kByteOrderMark, QByteArrayLiteral("\\ufeff"));
}

} // namespace quorvel
