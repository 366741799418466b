#pragma once

#include "generate/SpreadsheetApp.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <QString>

#include <initializer_list>
#include <utility>

namespace quorvel::libreoffice {

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

inline ::rtl::OUString ToOUString(const QString& text)
{
    return ::rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

inline QString ToQString(const ::rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

inline css::beans::PropertyValue Property(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue property;
    property.Name = ::rtl::OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

inline css::uno::Sequence<css::beans::PropertyValue> Properties(std::initializer_list<css::beans::PropertyValue> list)
{
    return css::uno::Sequence<css::beans::PropertyValue>(list.begin(), sal_Int32(list.size()));
}

inline const QString kOfficeGone = QStringLiteral("LibreOffice is no longer running.");

// Runs one step of UNO calls; whatever the office throws becomes a SpreadsheetError that says
// what was being done.
template <class Action>
auto UnoCall(const QString& what, Action&& action) -> decltype(action())
{
    try {
        return action();
    } catch (const css::lang::DisposedException&) {
        throw SpreadsheetError(what + QStringLiteral(": ") + kOfficeGone);
    } catch (const css::uno::Exception& failure) {
        const QString reason = ToQString(failure.Message);
        throw SpreadsheetError(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
    }
}

} // namespace quorvel::libreoffice
