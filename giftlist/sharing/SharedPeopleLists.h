#pragma once

#include "giftlist/GiftList.h"
#include "giftlist/sharing/OperationLog.h"

#include <QStringList>

namespace quorvel::sharing {

// The four lists as people: id to Category, Order (place in its list from 1), the five texts,
// Status and StatusBy.
PeopleSnapshot PeopleOfLists(const GiftList& lists);

// The merged people as the four lists: by Order, then id, within each category. A list is kept
// whole however long; generating the workbook says what does not fit.
void PutPeopleInLists(const SharedPeople& merged, GiftList& lists);

// The snapshot as stored text, and back (empty when the text is none).
QString EncodePeople(const PeopleSnapshot& people);
PeopleSnapshot DecodePeople(const QString& text);

// What turned `before` into `after`, in words: "Added Mom to Family", "Ben set Mom's status to Bought".
QStringList DescribeChanges(const PeopleSnapshot& before, const PeopleSnapshot& after);

// Two claims of one present: "Mom's present is claimed twice: Bought by Anna and Bought by Ben; please agree who buys it."
QStringList DescribeRivalClaims(const SharedPeople& merged);

} // namespace quorvel::sharing
