#include "tests/cli/ListSheetOutputs.h"

#include <gtest/gtest.h>

// A template with a cover before the list: the workbook, picture and PDF show the list.
TEST(ListSheet, EveryOutputShowsTheFilledSheet)
{
    quorvel::test::ExpectEveryOutputShowsTheListSheet(quorvel::test::CliRunner(), {});
}
