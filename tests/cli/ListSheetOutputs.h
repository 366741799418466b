#pragma once

#include "tests/cli/CliRunner.h"

#include <QStringList>

namespace quorvel::test {

// Generates from a template whose list sheet comes after a "Cover" sheet, with the given extra
// arguments (the spreadsheet application), and checks that the workbook opens on the filled
// sheet and that its picture and PDF show that sheet.
void ExpectEveryOutputShowsTheListSheet(const CliRunner& cli, const QStringList& engine);

} // namespace quorvel::test
