#include "ScreenFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace quorvel::workbook {

namespace {

struct Substitute {
    const char* workbookFamily;
    const char* preferred; // may be missing
    const char* fallback;  // fonts-liberation2
};

// Metric-compatible stand-ins, so widths measured here match the ones the workbook was made with.
constexpr Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans", "Liberation Sans"},
    {"helvetica", "Liberation Sans", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow", "Liberation Sans"},
    {"times new roman", "Liberation Serif", "Liberation Serif"},
    {"times", "Liberation Serif", "Liberation Serif"},
    {"courier new", "Liberation Mono", "Liberation Mono"},
    {"courier", "Liberation Mono", "Liberation Mono"},
    {"calibri", "Carlito", "Liberation Sans"},
    {"cambria", "Caladea", "Liberation Serif"},
};

const QString kLastResort = QStringLiteral("Liberation Sans");
// Emoji come in colour from this font; the general fallback would pick a plain outline font
// that happens to hold a few of them. Other scripts (Chinese, Japanese, Korean, ...) are found by
// the general fallback (fonts-noto-cjk).
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

bool HasEmojiFont()
{
    static const bool installed = QFontDatabase::hasFamily(kEmojiFamily);
    return installed;
}

QString ResolveFamily(const QString& workbookFamily)
{
    const QString key = workbookFamily.trimmed().toLower();
    for (const Substitute& s : kSubstitutes) {
        if (key == QLatin1String(s.workbookFamily)) {
            const QString preferred = QString::fromLatin1(s.preferred);
            return QFontDatabase::hasFamily(preferred) ? preferred : QString::fromLatin1(s.fallback);
        }
    }
    if (!key.isEmpty() && QFontDatabase::hasFamily(workbookFamily.trimmed()))
        return workbookFamily.trimmed();
    return kLastResort;
}

// Also teach QFont the substitutions, so a font asked for by its workbook name elsewhere
// (for example in the preview) lands on the same face.
void InstallSubstitutions()
{
    static const bool installed = [] {
        for (const Substitute& s : kSubstitutes) {
            const QString preferred = QString::fromLatin1(s.preferred);
            const QString fallback = QString::fromLatin1(s.fallback);
            QFont::insertSubstitutions(QString::fromLatin1(s.workbookFamily),
                                       preferred == fallback ? QStringList{preferred} : QStringList{preferred, fallback});
        }
        return true;
    }();
    (void)installed;
}

} // namespace

int PointsToPixels(double points)
{
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

QString ScreenFontFamily(const QString& workbookFamily)
{
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    QMutexLocker lock(&mutex);
    auto it = resolved.constFind(workbookFamily);
    if (it == resolved.constEnd())
        it = resolved.insert(workbookFamily, ResolveFamily(workbookFamily));
    return *it;
}

QFont ScreenFont(const CellFont& font)
{
    InstallSubstitutions();
    QFont f(ScreenFontFamily(font.family));
    if (HasEmojiFont())
        f.setFamilies({ScreenFontFamily(font.family), kEmojiFamily});
    f.setPixelSize(PointsToPixels(font.pointSize));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    // Whole-pixel advances, as the Windows screen measures them.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

int MaxDigitWidth(const CellFont& font)
{
    const QFontMetrics metrics(ScreenFont(font));
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return std::max(1, widest);
}

} // namespace quorvel::workbook
