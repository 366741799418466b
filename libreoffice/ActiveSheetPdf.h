#pragma once

#include "UnoSupport.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>

namespace quorvel::libreoffice {

// The PDF export's settings that put only this sheet on paper (its print area, else the whole
// sheet), as the embedded engine's PDF shows only the active sheet.
css::uno::Sequence<css::beans::PropertyValue> SheetOnlyPdfSettings(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet);

} // namespace quorvel::libreoffice
