#include "WorkbookSaver.h"

#include "ReplacingCopy.h"
#include "SaveInFormat.h"
#include "platform/ErrorReport.h"
#include "platform/Files.h"

namespace quorvel {

QString WorkbookSaver::OverwriteQuestion(const QString& path)
{
    return QStringLiteral("Are you sure you wish to overwrite ") + path + QStringLiteral(" ?");
}

QString WorkbookSaver::OwnPathRefusal(const QString& path)
{
    return QStringLiteral("The results cannot be saved onto the temporary workbook itself (") + path
           + QStringLiteral("). Please choose another file.");
}

void WorkbookSaver::SaveResults(const QString& excelFile)
{
    GuardedProcedure run(mMessages, location::kForm2Save);
    QString fileName;
    QString title;
    QString filter;
    QString chosen;
    QString chosenFilter;
    SaveTarget target;
    MessageAnswer answer{};
    bool haveAnswer = false;

    run.step(106, [&] { fileName.clear(); });
    run.step(108, [&] { title = kDialogTitle; });
    run.step(110, [&] { filter = SaveDialogFilters().join(QStringLiteral(";;")); });
    run.step(112, [&] { fileName = mDialogs.askSaveFileName(title, filter, fileName, &chosenFilter); });
    run.step(114, [&] {
        chosen = fileName;
        // The typed extension decides the format; a name without one gets the filter's.
        if (!chosen.isEmpty()) {
            target = ResolveSaveTarget(chosen, chosenFilter);
            chosen = target.path;
        }
    });

    const bool cancelled = run.condition(116, [&] { return chosen.isEmpty(); });
    // The copy would read the file it replaces: refuse the temporary workbook's own path.
    bool refused = false;
    if (!cancelled && IsSameFile(chosen, excelFile)) {
        refused = true;
        mMessages.warn(OwnPathRefusal(chosen));
    }
    if (!cancelled && !refused) {
        if (run.condition(118, [&] { return FileExists(chosen); })) {
            run.step(120, [&] {
                answer = mMessages.askYesNoDefaultNo(OverwriteQuestion(chosen)) ? MessageAnswer::Yes : MessageAnswer::No;
                haveAnswer = true;
            });
            // A Yes replaces the old file only once the copy is complete, read-only or not (no
            // deletion first), so a failed copy leaves it as it was.
        } else {
            run.step(126, [&] {
                answer = MessageAnswer::Yes;
                haveAnswer = true;
            });
        }
    }
    if (run.condition(128, [&] { return haveAnswer && answer == MessageAnswer::Yes; }))
        run.step(130, [&] {
            const QStringList losses = SaveInFormat(excelFile, chosen, target.format, mExporter, mFiles);
            if (!losses.isEmpty())
                mMessages.warn(LossesWarning(chosen, losses));
        });
    run.step(132, [&] { mMessages.notify(kDone); });
}

} // namespace quorvel
