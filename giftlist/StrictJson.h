#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// What Qt's JSON reader would take but silently change: a raw U+FEFF inside the text (dropped at
// the start of a string), a raw control character such as NUL, and a key given twice in one
// object (the last one wins). Run on text the reader accepted; returns a sentence naming the
// line and column, or an empty text when the file reads back exactly.
QString SilentJsonChange(const QByteArray& json);

// JSON as Qt writes it, with every U+FEFF written as "\ufeff" so that it reads back.
QByteArray WithByteOrderMarksEscaped(QByteArray json);

} // namespace quorvel
