#pragma once

#include <QLabel>
#include <QSet>

namespace quorvel {

class GiftList;
class MessageBoxes;

// The line that shows what the person in the Name box got in earlier years:
// "2025: Ryka Walking Shoes ($89) · 2024: Scarf ($20)".
class EarlierPresentsLine final : public QLabel {
    Q_OBJECT
public:
    EarlierPresentsLine(const GiftList& lists, QWidget* parent);

    // Before a save: when the person got the same present in an earlier year, asks once whether
    // that is meant (default No). False: do not save.
    bool confirmSave(MessageBoxes& messages);

private:
    void showHistory();

    const GiftList& mLists;
    QSet<QString> mConfirmed; // name and present the user already said yes to
};

} // namespace quorvel
