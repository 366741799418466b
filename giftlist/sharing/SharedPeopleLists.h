#pragma once

#include "giftlist/GiftList.h"
#include "giftlist/sharing/Claims.h"
#include "giftlist/sharing/OperationLog.h"

#include <QStringList>

#include <set>

namespace quorvel::sharing {

// The four lists as people: id to Category, Order (place in its list from 1), the five texts,
// Status and StatusBy.
PeopleSnapshot PeopleOfLists(const GiftList& lists);

// The people as the four lists: by Order, then id, within each category; among equal places the
// people in placedFirst come first. Only the lists that change are replaced. A list is kept whole
// however long; generating the workbook says what does not fit.
void PutSnapshotInLists(const PeopleSnapshot& people, GiftList& lists, const std::set<QString>& placedFirst = {});
// The merged people (the deleted ones left out) as the four lists.
void PutPeopleInLists(const SharedPeople& merged, GiftList& lists);

// The snapshot as stored text, and back (empty when the text is none).
QString EncodePeople(const PeopleSnapshot& people);
PeopleSnapshot DecodePeople(const QString& text);

// What turned `before` into `after`, in words: "Added Mom to Family", "Ben set Mom's status to Bought".
QStringList DescribeChanges(const PeopleSnapshot& before, const PeopleSnapshot& after);

} // namespace quorvel::sharing
