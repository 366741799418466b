#pragma once

#include <QString>

namespace quorvel {

class Clock;
class DesktopServices;
class RandomSource;

// The maker's page, shipped with the program so the link never goes dead.
QString WebSiteAddress(const QString& programFolder);

// One start in a hundred opens the maker's page in the desktop's browser: the generator is
// seeded from the time of day, r is drawn from [0, 1) and the page opens when
// floor(r * 100) + 1 is 7. The program neither waits for the browser nor looks at the result.
void OpenWebSiteByChance(Clock& clock, RandomSource& random, DesktopServices& desktop, const QString& programFolder);

} // namespace quorvel
