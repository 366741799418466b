/*
 * Test doubles for the platform's settings store, message boxes, file dialogs and print dialog.
 * Each records what it was asked in public members the test reads afterwards, and answers from
 * queues the test fills beforehand. When a queue runs dry it falls back to a fixed default: Yes,
 * no choice, cancel, or the first filter offered.
 */
#include "TestDoubles.h"

#include <QPrinter>

namespace quorvel::test {

namespace {
QString address(const QString& application, const QString& section, const QString& key)
{
    // Keys are flattened into one "application/section/key" string, so "App", "Main", "Size" is
    // stored as "App/Main/Size".
    return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
}
} // namespace

QString MemorySettingsStore::read(const QString& application, const QString& section, const QString& key,
                                  const QString& defaultValue)
{
    return values.value(address(application, section, key), defaultValue);
}

bool MemorySettingsStore::writeValues(const QString& application, const QString& section,
                                      const SettingsValues& written)
{
    // A refused write leaves both the values and the write counter untouched.
    if (refuseWrites)
        return false;
    ++writes;
    // A key written again overwrites the earlier value under the same address.
    for (const auto& [key, value] : written)
        values.insert(address(application, section, key), value);
    return true;
}

MessageAnswer FakeMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons,
                                     MessageIcon icon, MessageAnswer defaultButton)
{
    shown.push_back({text, title, buttons, icon, defaultButton});
    // A box with only Ok answers Ok without touching the queue, so queued answers go only to boxes
    // that ask a question.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (answers.empty())
        return MessageAnswer::Yes;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

int FakeMessageBoxes::choose(const QString& text, const QStringList& choices, int defaultChoice, MessageIcon icon)
{
    // Recorded with the program title and Ok buttons so that texts() lists choice boxes in order
    // with the others.
    shown.push_back({text, kProgramTitle, MessageButtons::Ok, icon, MessageAnswer::Ok, choices, defaultChoice});
    if (chosen.empty())
        return -1;
    const int choice = chosen.front();
    chosen.pop_front();
    return choice;
}

QStringList FakeMessageBoxes::texts() const
{
    QStringList result;
    for (const Shown& box : shown)
        result.append(box.text);
    return result;
}

QString FakeFileDialogs::askSaveFileName(const QString& title, const QString& filter, const QString& /*fileName*/,
                                        QString* selectedFilter)
{
    titles.append(title);
    filters.append(filter);
    if (selectedFilter) {
        *selectedFilter = chosenFilters.empty() ? filter.section(QStringLiteral(";;"), 0, 0) : chosenFilters.front();
        if (!chosenFilters.empty())
            chosenFilters.pop_front();
    }
    return nextAnswer();
}

QString FakeFileDialogs::nextAnswer()
{
    // An empty answer is the cancelled dialog.
    if (answers.empty())
        return {};
    const QString answer = answers.front();
    answers.pop_front();
    return answer;
}

QString FakeFileDialogs::askExistingFolder(const QString& title, const QString& /*start*/)
{
    titles.append(title);
    return nextAnswer();
}

bool FakePrintDialogs::askPrint(QPrinter& printer)
{
    ++shown;
    // The layout is captured before the printer is changed, so it is what the dialog was opened
    // with.
    layoutShown = printer.pageLayout();
    // Declining leaves the printer as the caller set it up.
    if (pdfPath.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

} // namespace quorvel::test
