#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace quorvel::tools {

// The main() of a small program that draws pictures for the developers: it makes the application
// object the drawing needs, checks the command line against the usage (the program's name, then
// one name for each argument) and hands the arguments to the work. A wrong count of arguments
// prints the usage and ends with 2.
template <typename Application>
int RunTool(int argc, char** argv, const QStringList& usage, const std::function<int(const QStringList&)>& work)
{
    Application application(argc, argv);
    if (argc != usage.size()) {
        std::fprintf(stderr, "usage: %s\n", qPrintable(usage.join(QLatin1Char(' '))));
        return 2;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return work(arguments);
}

} // namespace quorvel::tools
