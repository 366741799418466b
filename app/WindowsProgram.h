#pragma once

#include <QString>

namespace quorvel {

struct WindowsOptions {
    bool showSplash = true;
    QString spreadsheet = QStringLiteral("embedded"); // the spreadsheet application generation uses
    bool platformNamed = false; // -platform on the command line chooses the window system
};

// Starts the main window and runs until the program ends; returns the exit code.
// With QUORVEL_QUIT_WHEN_SHOWN set the program ends as soon as the main window has painted
// (start-up measurements).
int RunWindows(int& argc, char* argv[], const WindowsOptions& options);

} // namespace quorvel
