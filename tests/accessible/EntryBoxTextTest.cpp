#include "accessible/AccessibleInterfaces.h"

#include <QAccessible>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

enum class Lookup { At, Before, After };

struct Answer {
    QString text;
    int start = -1;
    int end = -1;
};

Answer Ask(QAccessibleTextInterface& box, Lookup lookup, int offset, QAccessible::TextBoundaryType boundary)
{
    Answer answer;
    switch (lookup) {
    case Lookup::At:
        answer.text = box.textAtOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Lookup::Before:
        answer.text = box.textBeforeOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Lookup::After:
        answer.text = box.textAfterOffset(offset, boundary, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// Runs the lookup on a thread of its own: one that never ends fails the test and ends the
// program, since nothing can stop a thread that spins.
Answer AskOrGiveUp(QAccessibleTextInterface& box, Lookup lookup, int offset, QAccessible::TextBoundaryType boundary)
{
    std::packaged_task<Answer()> task([&] { return Ask(box, lookup, offset, boundary); });
    std::future<Answer> answer = task.get_future();
    std::thread(std::move(task)).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the lookup never ended: offset " << offset << ", boundary " << int(boundary);
        std::fprintf(stderr, "a text lookup spins; giving up\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    return answer.get();
}

class EntryBoxText : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        InstallAccessibleInterfaces();
        box.setText(GetParam());
        box.setCursorPosition(0);
    }
    QAccessibleTextInterface& text()
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
        EXPECT_NE(face, nullptr);
        EXPECT_NE(face->textInterface(), nullptr);
        return *face->textInterface();
    }
    QLineEdit box;
};

TEST_P(EntryBoxText, EveryLookupAtEveryOffsetEndsInsideTheText)
{
    const QString shown = GetParam();
    const int length = int(shown.size());
    for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
        for (int offset = -1; offset <= length; ++offset) {
            const int at = offset == -1 ? length : offset;
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", boundary " << int(boundary));
            const Answer here = AskOrGiveUp(text(), Lookup::At, offset, boundary);
            const Answer before = AskOrGiveUp(text(), Lookup::Before, offset, boundary);
            const Answer after = AskOrGiveUp(text(), Lookup::After, offset, boundary);
            for (const Answer& answer : {here, before, after}) {
                ASSERT_LE(0, answer.start);
                ASSERT_LE(answer.start, answer.end);
                ASSERT_LE(answer.end, length);
                EXPECT_EQ(answer.text, shown.mid(answer.start, answer.end - answer.start));
            }
            if (at < length) {
                EXPECT_LE(here.start, at);
                EXPECT_LT(at, here.end);
            } else if (boundary == QAccessible::CharBoundary || length == 0) {
                EXPECT_EQ(here.text, QString()) << "nothing after the last character";
            } else {
                EXPECT_EQ(here.end, length) << "the last piece at the end of the text";
                EXPECT_LT(here.start, length);
            }
            EXPECT_LE(before.end, here.start);
            EXPECT_GE(after.start, here.end);
        }
        EXPECT_EQ(AskOrGiveUp(text(), Lookup::At, length + 1, boundary).text, QString());
        EXPECT_EQ(AskOrGiveUp(text(), Lookup::At, -3, boundary).text, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, EntryBoxText,
                         ::testing::Values(QString(), QStringLiteral("Anna Berg"), QStringLiteral("50"),
                                           QStringLiteral("Hi. There you go! Ok"), QStringLiteral("a, b  c"),
                                           QStringLiteral("x\u0301y \U0001F381 gift"), QStringLiteral(" ")));

struct Piece {
    int offset;
    QAccessible::TextBoundaryType boundary;
    Lookup lookup;
    QString expected;
};

TEST(EntryBoxPieces, AreTheCharactersWordsAndLinesAReaderExpects)
{
    InstallAccessibleInterfaces();
    QLineEdit box(QStringLiteral("Anna Berg"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    const Piece pieces[] = {
        {0, QAccessible::CharBoundary, Lookup::At, QStringLiteral("A")},
        {8, QAccessible::CharBoundary, Lookup::At, QStringLiteral("g")},
        {9, QAccessible::CharBoundary, Lookup::Before, QStringLiteral("g")},
        {2, QAccessible::WordBoundary, Lookup::At, QStringLiteral("Anna")},
        {9, QAccessible::WordBoundary, Lookup::At, QStringLiteral("Berg")},
        {5, QAccessible::WordBoundary, Lookup::Before, QStringLiteral(" ")},
        {0, QAccessible::WordBoundary, Lookup::After, QStringLiteral(" ")},
        {9, QAccessible::LineBoundary, Lookup::At, QStringLiteral("Anna Berg")},
        {-1, QAccessible::SentenceBoundary, Lookup::At, QStringLiteral("Anna Berg")},
        {3, QAccessible::NoBoundary, Lookup::At, QStringLiteral("Anna Berg")},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(testing::Message() << "offset " << piece.offset << ", boundary " << int(piece.boundary));
        EXPECT_EQ(AskOrGiveUp(*text, piece.lookup, piece.offset, piece.boundary).text, piece.expected);
    }
    box.setCursorPosition(9);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("Berg"))
        << "-2 stands for the caret";
}

TEST(EntryBoxDescription, TheHintDescribesOnlyAnEmptyBox)
{
    InstallAccessibleInterfaces();
    QLineEdit box;
    box.setPlaceholderText(QStringLiteral("no budget"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("no budget"));
    box.setText(QStringLiteral("120"));
    EXPECT_EQ(face->text(QAccessible::Description), QString());
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("120"));
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().editable);
}

} // namespace
} // namespace quorvel
