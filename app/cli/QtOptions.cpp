#include "QtOptions.h"

#include <QSet>

namespace quorvel {

namespace {

// Qt's options that take a value, as the next argument or after "=".
const QSet<QString>& ValueOptions()
{
    static const QSet<QString> names = {
        QStringLiteral("platform"),  QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),    QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("icon"),             QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),     QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("name"),      QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger")};
    return names;
}

const QSet<QString>& FlagOptions()
{
    static const QSet<QString> names = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                        QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                        QStringLiteral("sync"),    QStringLiteral("testability")};
    return names;
}

// "-style", "--style" and "-style=fusion" all name "style".
QString OptionName(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || argument == QLatin1String("--"))
        return {};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

} // namespace

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            // What follows is the program's own, whatever it looks like.
            kept << arguments.mid(i);
            break;
        }
        if (i == 0) {
            kept << argument;
            continue;
        }
        const QString name = OptionName(argument);
        if (FlagOptions().contains(name))
            continue;
        if (ValueOptions().contains(name)) {
            if (!argument.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        kept << argument;
    }
    return kept;
}

bool NamesQtPlatform(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            return false;
        if (OptionName(argument) == QLatin1String("platform"))
            return true;
    }
    return false;
}

} // namespace quorvel
