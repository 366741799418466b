#pragma once

#include <QString>

#include <ostream>

// Shows QStrings as text in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
