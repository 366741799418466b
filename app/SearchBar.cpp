/*
 * A hidden search bar that filters the four list views, one per category, by the rows FindMatches
 * returns. open shows the bar and filters; close clears the text, so every row shows again. filter
 * also runs on each edit, each change of the lists and each change of category. Enter jumps to the
 * first match, taking the category on display first; Escape in the box closes the bar and emits
 * closedByUser.
 */
#include "SearchBar.h"

#include "giftlist/GiftList.h"
#include "giftlist/GiftSearch.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

namespace quorvel {

SearchBar::SearchBar(GiftList& lists, const std::array<QTreeWidget*, 4>& views, QWidget* parent)
    : QWidget(parent), mLists(lists), mViews(views)
{
    setObjectName(QStringLiteral("SearchBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mBox = new QLineEdit(this);
    mBox->setObjectName(QStringLiteral("SearchBox"));
    mBox->setAccessibleName(QStringLiteral("Search"));
    mBox->setPlaceholderText(QStringLiteral("Search names, likes, presents, e-mails"));
    mBox->setClearButtonEnabled(true);
    // The filter takes Escape before the line edit handles it.
    mBox->installEventFilter(this);
    mCount = new QLabel(this);
    mCount->setObjectName(QStringLiteral("SearchMatches"));
    layout->addWidget(mBox, 3);
    layout->addWidget(mCount, 2);
    connect(mBox, &QLineEdit::textChanged, this, &SearchBar::filter);
    connect(mBox, &QLineEdit::returnPressed, this, &SearchBar::showFirstMatch);
    connect(&lists, &GiftList::listChanged, this, &SearchBar::filter);
    connect(&lists, &GiftList::currentCategoryChanged, this, &SearchBar::filter);
    // Starts hidden, and filter treats a hidden bar as an empty search.
    hide();
}

void SearchBar::open()
{
    show();
    raise();
    mBox->setFocus(Qt::ShortcutFocusReason);
    mBox->selectAll();
    filter();
}

void SearchBar::close()
{
    mBox->clear();
    hide();
    filter();
}

void SearchBar::filter()
{
    // While hidden, the search is empty even if the box still holds text, so every row is shown.
    const QString text = isVisible() ? mBox->text() : QString();
    const SearchMatches matches = FindMatches(mLists, text);
    for (GiftCategory category : kGiftCategories) {
        QTreeWidget* view = mViews[size_t(CategoryIndex(category))];
        const std::vector<int>& rows = matches.rows[size_t(CategoryIndex(category))];
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            view->topLevelItem(row)->setHidden(!text.isEmpty() && std::find(rows.begin(), rows.end(), row) == rows.end());
    }
    const GiftCategory shown = mLists.currentCategory();
    QString count;
    if (!text.isEmpty()) {
        // Counts matches in the category on display, then describes the other categories' matches
        // after the semicolon.
        count = QStringLiteral("%1 here; %2")
                    .arg(matches.rows[size_t(CategoryIndex(shown))].size())
                    .arg(DescribeOtherMatches(matches, shown));
    }
    mCount->setText(count);
    mCount->setAccessibleName(count);
    // The same words go into the box's accessible description, so a screen reader hears the count
    // from the box.
    mBox->setAccessibleDescription(count);
}

void SearchBar::showFirstMatch()
{
    const SearchMatches matches = FindMatches(mLists, mBox->text());
    // The category on display comes first, then the others in kGiftCategories order.
    std::vector<GiftCategory> order{mLists.currentCategory()};
    for (GiftCategory category : kGiftCategories) {
        if (category != mLists.currentCategory())
            order.push_back(category);
    }
    for (GiftCategory category : order) {
        const std::vector<int>& rows = matches.rows[size_t(CategoryIndex(category))];
        if (rows.empty())
            continue;
        // The category is shown before its row is made current. With no match anywhere, nothing
        // changes.
        mLists.ShowCategory(category);
        QTreeWidget* view = mViews[size_t(CategoryIndex(category))];
        view->setCurrentItem(view->topLevelItem(rows.front()));
        mLists.ShowSelectedEntry(rows.front());
        view->setFocus(Qt::OtherFocusReason);
        return;
    }
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mBox && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        Q_EMIT closedByUser();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
