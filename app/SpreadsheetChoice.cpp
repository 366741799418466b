#include "SpreadsheetChoice.h"

#include "engine/EmbeddedSpreadsheet.h"

#ifdef QUORVEL_HAVE_LIBREOFFICE
#include "libreoffice/LibreOfficeSpreadsheet.h"
#endif

namespace quorvel {

std::unique_ptr<SpreadsheetProvider> CreateSpreadsheetProvider(const QString& choice, Clipboard& clipboard, Clock& clock,
                                                               RandomSource& random)
{
    if (choice == kEmbeddedSpreadsheet)
        return std::make_unique<workbook::EmbeddedSpreadsheetProvider>(clipboard, clock, random);
    if (choice == kLibreOfficeSpreadsheet) {
#ifdef QUORVEL_HAVE_LIBREOFFICE
        return std::make_unique<LibreOfficeSpreadsheetProvider>(clipboard, clock);
#else
        throw UserFacingError(QStringLiteral("This build of Quorvel was made without LibreOffice support."));
#endif
    }
    throw UserFacingError(QStringLiteral("Unknown spreadsheet application \"%1\"; choose embedded or libreoffice.")
                              .arg(choice));
}

} // namespace quorvel
