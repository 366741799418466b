#pragma once

#include <QStringList>

namespace quorvel {

// The command line without the options every Qt program takes (-style, -platform, -reverse, ...),
// which the application object handles itself.
QStringList WithoutQtOptions(const QStringList& arguments);

// True when the command line names the window system (-platform).
bool NamesQtPlatform(const QStringList& arguments);

} // namespace quorvel
