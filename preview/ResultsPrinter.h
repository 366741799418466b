#pragma once

#include "platform/Platform.h"

#include <QString>

namespace quorvel {

// "Print…": the generated sheet on the printer the user picks in the system print dialog,
// drawn as its page setup says (paper, orientation, margins, fitted to one page), in vector form.
class ResultsPrinter {
public:
    explicit ResultsPrinter(Platform& platform) : mPlatform(platform) {}

    // Prints the workbook at excelFile; a failure is shown as a warning.
    void PrintResults(const QString& excelFile);

private:
    Platform& mPlatform;
};

} // namespace quorvel
