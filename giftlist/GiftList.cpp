#include "GiftList.h"

#include "giftlist/GiftArchiveStorage.h"
#include "giftlist/ValueTexts.h"

#include "platform/NumberText.h"

namespace quorvel {

// A save that went through (Updated, Added) has nothing to say.
constexpr ValueText<SaveOutcome> kRefusalMessages[] = {
    {SaveOutcome::NameMissing, u"You forgot to input name."}, {SaveOutcome::CostNotNumber, u"Cost must be a number."},
    {SaveOutcome::EmailNotValid, u"Email address not valid."}, {SaveOutcome::ListFull, u"Max records reached"}};

QString SaveOutcomeMessage(SaveOutcome outcome)
{
    return TextOfValue(kRefusalMessages, outcome);
}

GiftList::GiftList(QLocale locale, QObject* parent) : QObject(parent), mLocale(std::move(locale)) {}

const std::vector<GiftEntry>& GiftList::entries(GiftCategory category) const
{
    return mLists[CategoryIndex(category)];
}

void GiftList::setEntryFields(const GiftEntry& fields)
{
    mEntryFields = fields;
    Q_EMIT entryFieldsChanged();
}

void GiftList::setEntryField(int field, const QString& text)
{
    QString* targets[] = {&mEntryFields.Name, &mEntryFields.Likes, &mEntryFields.Present, &mEntryFields.Cost,
                          &mEntryFields.Email};
    if (field < 0 || field >= GiftEntry::kFieldCount || *targets[field] == text)
        return;
    *targets[field] = text;
    Q_EMIT entryFieldsChanged();
}

namespace {
// An entry loaded or imported without an id gets its own at once, so every copy of it agrees.
void giveId(GiftEntry& entry)
{
    if (entry.Id.isEmpty())
        entry.Id = NewEntryId();
}
} // namespace

void GiftList::append(const GiftEntry& entry)
{
    currentList().push_back(entry);
    giveId(currentList().back());
    Q_EMIT listChanged(mCurrent);
}

void GiftList::replaceEntries(GiftCategory category, std::vector<GiftEntry> entries)
{
    for (GiftEntry& entry : entries)
        giveId(entry);
    mLists[CategoryIndex(category)] = std::move(entries);
    Q_EMIT listChanged(category);
}

const GiftArchive& GiftList::archive() const
{
    if (mUnreadArchive) {
        mArchive = DecodeArchive(*mUnreadArchive);
        mUnreadArchive.reset();
    }
    return mArchive;
}

void GiftList::setArchive(GiftArchive archive)
{
    mUnreadArchive.reset();
    mArchive = std::move(archive);
    Q_EMIT archiveChanged();
}

void GiftList::setStoredArchive(QString stored)
{
    mArchive = {};
    mUnreadArchive = std::move(stored);
    Q_EMIT archiveChanged();
}

QString GiftList::storedArchive() const
{
    return mUnreadArchive ? *mUnreadArchive : EncodeArchive(mArchive);
}

void GiftList::setStatus(GiftCategory category, int row, GiftStatus status)
{
    std::vector<GiftEntry>& list = mLists[CategoryIndex(category)];
    if (row < 0 || size_t(row) >= list.size() || list[size_t(row)].Status == status)
        return;
    list[size_t(row)].Status = status;
    // Whoever set the old one did not set this; a shared list's next sync names who did.
    list[size_t(row)].StatusBy.clear();
    Q_EMIT listChanged(category);
}

bool GiftList::isNumber(const QString& text) const
{
    return IsNumericText(text, mLocale);
}

std::optional<SaveOutcome> GiftList::validateNewEntry() const
{
    if (TrimmedSpaces(mEntryFields.Name).isEmpty())
        return SaveOutcome::NameMissing;
    if (!TrimmedSpaces(mEntryFields.Cost).isEmpty() && !isNumber(mEntryFields.Cost))
        return SaveOutcome::CostNotNumber;
    // The at sign must stand at the second character or later of the text as typed.
    if (!TrimmedSpaces(mEntryFields.Email).isEmpty() && mEntryFields.Email.indexOf(QLatin1Char('@'), 1) < 0)
        return SaveOutcome::EmailNotValid;
    return std::nullopt;
}

SaveOutcome GiftList::SaveGiftEntry(StepRunner& steps, const MessageSink& showMessage)
{
    std::vector<GiftEntry>& list = currentList();
    std::optional<size_t> found;
    steps.step(100, [&] { found.reset(); });
    for (size_t i = 0; i < list.size(); ++i) {
        bool same = false;
        steps.step(102, [] {});
        steps.step(104, [&] { same = list[i].Name == mEntryFields.Name; });
        if (!same)
            continue;
        GiftEntry* target = nullptr;
        steps.step(106, [&] { target = &list[i]; });
        if (target) {
            steps.step(108, [&] { target->Likes = mEntryFields.Likes; });
            steps.step(110, [&] { target->Present = mEntryFields.Present; });
            steps.step(112, [&] { target->Cost = mEntryFields.Cost; });
            steps.step(114, [&] { target->Email = mEntryFields.Email; });
        }
        steps.step(116, [&] { found = i; });
        break;
    }
    if (!steps.condition(120, [&] { return !found.has_value(); })) {
        Q_EMIT listChanged(mCurrent);
        return SaveOutcome::Updated;
    }

    const std::optional<SaveOutcome> refusal = validateNewEntry();
    if (refusal) {
        const int messageLine = *refusal == SaveOutcome::NameMissing     ? 124
                                : *refusal == SaveOutcome::CostNotNumber ? 128
                                                                         : 132;
        if (showMessage)
            steps.step(messageLine, [&] { showMessage(*refusal); });
        return *refusal;
    }

    SaveOutcome outcome = SaveOutcome::ListFull;
    if (steps.condition(134, [&] { return list.size() < size_t(kMaxEntries); })) {
        steps.step(136, [&] { list.push_back(GiftEntry{mEntryFields.Name, {}, {}, {}, {}}); });
        if (!list.empty()) {
            GiftEntry& added = list.back();
            steps.step(138, [&] { added.Likes = mEntryFields.Likes; });
            steps.step(140, [&] { added.Present = mEntryFields.Present; });
            steps.step(142, [&] { added.Cost = mEntryFields.Cost; });
            steps.step(144, [&] { added.Email = mEntryFields.Email; });
            added.Id = NewEntryId();
        }
        outcome = SaveOutcome::Added;
        Q_EMIT listChanged(mCurrent);
    } else if (showMessage) {
        steps.step(146, [&] { showMessage(SaveOutcome::ListFull); });
    }
    steps.step(148, [&] { ClearEntryFields(); });
    return outcome;
}

void GiftList::DeleteSelectedGiftEntry(std::optional<int> selectedRow, StepRunner& steps)
{
    std::vector<GiftEntry>& list = currentList();
    if (steps.condition(100, [&] { return !list.empty(); })) {
        steps.step(102, [&] {
            if (selectedRow && *selectedRow >= 0 && size_t(*selectedRow) < list.size()) {
                list.erase(list.begin() + *selectedRow);
                Q_EMIT listChanged(mCurrent);
            }
        });
    }
    steps.step(104, [&] { ClearEntryFields(); });
}

void GiftList::ClearGiftList()
{
    currentList().clear();
    Q_EMIT listChanged(mCurrent);
}

std::array<GiftEntry, 3> GiftList::SampleEntries()
{
    return {GiftEntry{QStringLiteral("Mom"), QStringLiteral("gardening, homemade crafts"),
                      QStringLiteral("Ryka Walking Shoes"), QStringLiteral("$89"), QString()},
            GiftEntry{QStringLiteral("Dad"), QString(), QStringLiteral("Mach 3 Razors"), QStringLiteral("$30"), QString()},
            GiftEntry{QStringLiteral("Aunt"), QString(), QStringLiteral("$50 Gift Cert To Vermont Country Store"),
                      QStringLiteral("$30"), QStringLiteral("aunt.may@example.com")}};
}

std::array<SaveOutcome, 2> GiftList::LoadSampleData(StepRunner& steps, const MessageSink& showMessage)
{
    const std::array<GiftEntry, 3> samples = SampleEntries();
    std::array<SaveOutcome, 2> outcomes{SaveOutcome::Updated, SaveOutcome::Updated};
    int line = 100;
    for (int sample = 0; sample < 3; ++sample) {
        const std::array<QString, GiftEntry::kFieldCount> fields = samples[sample].fields();
        for (int field = 0; field < GiftEntry::kFieldCount; ++field, line += 2)
            steps.step(line, [&] { setEntryField(field, fields[field]); });
        if (sample < 2) {
            // A failure inside the save is reported once, at the save's own line.
            steps.step(line, [&] {
                StepRunner plain;
                outcomes[sample] = SaveGiftEntry(plain, showMessage);
            });
            line += 2;
        }
    }
    return outcomes;
}

void GiftList::SelectCategory(GiftCategory category)
{
    mCurrent = category;
    Q_EMIT currentCategoryChanged(category);
    ClearEntryFields();
}

void GiftList::ShowCategory(GiftCategory category)
{
    if (category == mCurrent)
        return;
    mCurrent = category;
    Q_EMIT currentCategoryChanged(category);
}

void GiftList::ShowSelectedEntry(std::optional<int> selectedRow)
{
    const std::vector<GiftEntry>& list = currentList();
    if (list.empty() || !selectedRow || *selectedRow < 0 || size_t(*selectedRow) >= list.size())
        return;
    setEntryFields(list[size_t(*selectedRow)]);
}

void GiftList::ClearEntryFields()
{
    for (int field = 0; field < GiftEntry::kFieldCount; ++field)
        setEntryField(field, QString());
}

} // namespace quorvel
