#include "OpenWebSite.h"

#include "platform/Clock.h"
#include "platform/DesktopServices.h"
#include "platform/Files.h"

#include <QUrl>

#include <cmath>

namespace quorvel {

QString WebSiteAddress(const QString& programFolder)
{
    return QUrl::fromLocalFile(JoinPath(programFolder, QStringLiteral("site/index.html"))).toString();
}

void OpenWebSiteByChance(Clock& clock, RandomSource& random, DesktopServices& desktop, const QString& programFolder)
{
    random.seed(clock.secondsSinceMidnight());
    const double r = random.next();
    const int n = int(std::floor(r * 100)) + 1;
    if (n == 7)
        desktop.openUrl(WebSiteAddress(programFolder));
}

} // namespace quorvel
