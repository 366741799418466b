#pragma once

#include "tests/cli/CliRunner.h"

namespace quorvel::test {

// Writes the lists as in.json beside the runner's files and imports them as a user would.
inline CliResult ImportList(const CliRunner& cli, const QByteArray& json)
{
    WriteWholeFile(cli.path(QStringLiteral("in.json")), json);
    return cli.run({QStringLiteral("import-list"), cli.path(QStringLiteral("in.json"))});
}

} // namespace quorvel::test
