#pragma once

#include <QAccessible>

class QTreeView;
class QWidget;

namespace quorvel {

// Makes the program's controls answer screen readers through our own interfaces: entry boxes
// whose text lookups always end, drop-down lists that tell their choice, and windows that say
// they are frames. Call once the application object exists; calling again does nothing.
void InstallAccessibleInterfaces();

// Gives a widget of our own the role a screen reader announces it by (a picture, a status line).
// Set it before anything else about the widget reaches the screen reader.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

// Makes a list of our own class, with columns and without branches, read as a table: a row is read
// with all its columns, also those scrolled off to the side, and its cell holds the focus only
// while the list does. Set it before anything else about the list reaches the screen reader.
void ReadAsTable(QTreeView& list);

} // namespace quorvel
