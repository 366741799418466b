#pragma once

#include "giftlist/GiftArchive.h"
#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"
#include "platform/ErrorReport.h"
#include "platform/NumberText.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

enum class SaveOutcome { Updated, Added, NameMissing, CostNotNumber, EmailNotValid, ListFull };

// The message a refusing outcome shows; empty for Updated and Added.
QString SaveOutcomeMessage(SaveOutcome outcome);

// The four lists, the current category and the entry fields, with the rules that change them.
class GiftList : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 22;
    using MessageSink = std::function<void(SaveOutcome)>;

    explicit GiftList(QLocale locale = UserLocale(), QObject* parent = nullptr);

    // Read access.
    const std::vector<GiftEntry>& entries(GiftCategory category) const;
    GiftCategory currentCategory() const { return mCurrent; }
    const GiftEntry& entryFields() const { return mEntryFields; }

    // The window writes the user's typing here.
    void setEntryFields(const GiftEntry& fields);
    void setEntryField(int field, const QString& text);

    // Appends to the current list without checks (loading).
    void append(const GiftEntry& entry);
    // Replaces a whole list without checks (loading, importing).
    void replaceEntries(GiftCategory category, std::vector<GiftEntry> entries);

    // The lists of earlier years.
    const GiftArchive& archive() const;
    void setArchive(GiftArchive archive);
    // The earlier years as the store holds them, read only when first asked for: ten years of
    // lists would otherwise slow every start.
    void setStoredArchive(QString stored);
    // What the store is to hold: the stored text itself while nobody has read or changed it.
    QString storedArchive() const;

    // Sets the status of one entry (a row outside the list: nothing); who set the old one goes with it.
    void setStatus(GiftCategory category, int row, GiftStatus status);

    // "Save Gift Entry". Each refusing outcome's message goes to showMessage at its own step.
    SaveOutcome SaveGiftEntry(StepRunner& steps, const MessageSink& showMessage = {});
    SaveOutcome SaveGiftEntry() { StepRunner plain; return SaveGiftEntry(plain); }

    // "Delete Selected Gift Entry": removes the selected row of the current list (none: nothing).
    void DeleteSelectedGiftEntry(std::optional<int> selectedRow, StepRunner& steps);
    void DeleteSelectedGiftEntry(std::optional<int> selectedRow) { StepRunner plain; DeleteSelectedGiftEntry(selectedRow, plain); }

    // Empties the list on display.
    void ClearGiftList();

    // The two samples saved, the third left in the entry fields.
    std::array<SaveOutcome, 2> LoadSampleData(StepRunner& steps, const MessageSink& showMessage = {});
    std::array<SaveOutcome, 2> LoadSampleData() { StepRunner plain; return LoadSampleData(plain); }
    static std::array<GiftEntry, 3> SampleEntries();

    void SelectCategory(GiftCategory category);
    // Makes category the current one and shows it, leaving the entry fields as they are (undo shows
    // the list it changed this way).
    void ShowCategory(GiftCategory category);
    void ShowSelectedEntry(std::optional<int> selectedRow);
    void ClearEntryFields();

    // The locale-aware number test used for the cost.
    bool isNumber(const QString& text) const;
    const QLocale& locale() const { return mLocale; }

Q_SIGNALS:
    // After every change to a list, whatever made it: an operation, loading, undo or redo.
    void listChanged(quorvel::GiftCategory category);
    void entryFieldsChanged();
    void currentCategoryChanged(quorvel::GiftCategory category);
    void archiveChanged();

private:
    std::vector<GiftEntry>& currentList() { return mLists[CategoryIndex(mCurrent)]; }
    std::optional<SaveOutcome> validateNewEntry() const;

    std::array<std::vector<GiftEntry>, 4> mLists;
    GiftCategory mCurrent = GiftCategory::Family;
    GiftEntry mEntryFields;
    QLocale mLocale;
    mutable GiftArchive mArchive;
    mutable std::optional<QString> mUnreadArchive;
};

} // namespace quorvel
