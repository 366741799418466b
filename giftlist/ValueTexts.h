#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace quorvel {

// One value of an enum and the text the user sees for it. A table of these is the one place an
// enum's texts are written down; the two look-ups below read it either way.
template <typename Value>
struct ValueText {
    Value value;
    QStringView text;
};

// The text of value; empty when the table has none for it.
template <typename Value, std::size_t N>
QString TextOfValue(const ValueText<Value> (&table)[N], Value value)
{
    const ValueText<Value>* found = std::ranges::find(table, value, &ValueText<Value>::value);
    return found == std::end(table) ? QString() : found->text.toString();
}

// The value whose text is exactly text, case and all.
template <typename Value, std::size_t N>
std::optional<Value> ValueOfText(const ValueText<Value> (&table)[N], QStringView text)
{
    const ValueText<Value>* found = std::ranges::find(table, text, &ValueText<Value>::text);
    return found == std::end(table) ? std::nullopt : std::optional<Value>(found->value);
}

} // namespace quorvel
