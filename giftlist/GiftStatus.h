#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// Where a present stands, in the order it usually goes.
enum class GiftStatus { Idea, Ordered, Bought, Wrapped, Given };

inline constexpr std::array<GiftStatus, 5> kGiftStatuses = {GiftStatus::Idea, GiftStatus::Ordered, GiftStatus::Bought,
                                                            GiftStatus::Wrapped, GiftStatus::Given};

// "Idea", "Ordered", "Bought", "Wrapped", "Given".
QString StatusText(GiftStatus status);
// Exactly one of the texts above, case and all.
std::optional<GiftStatus> StatusFromText(const QString& text);
// The one after, and Idea after Given.
GiftStatus NextStatus(GiftStatus status);
// Not yet paid for: Idea or Ordered.
bool IsLeftToBuy(GiftStatus status);
// "\"Idea\", \"Ordered\", \"Bought\", \"Wrapped\" or \"Given\"", for messages.
QString StatusChoicesText();

} // namespace quorvel
