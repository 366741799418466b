#include "SkinFramework.h"

#include "SystemLook.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace quorvel {

QString SkinVariant(const QString& skinText, const QString& variant)
{
    if (variant.isEmpty())
        return skinText;
    static const QRegularExpression header(QStringLiteral(R"(/\*\s*variant:\s*(.*?)\s*\*/)"));
    QString result;
    QRegularExpressionMatchIterator it = header.globalMatch(skinText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) != variant)
            continue;
        const qsizetype start = match.capturedEnd();
        const QRegularExpressionMatch next = header.match(skinText, start);
        const qsizetype end = next.hasMatch() ? next.capturedStart() : skinText.size();
        result += skinText.mid(start, end - start);
    }
    return result;
}

SkinFramework::SkinFramework(QObject* parent) : QObject(parent) {}

SkinFramework::~SkinFramework()
{
    if (mWatching && qApp)
        qApp->removeEventFilter(this);
}

bool SkinFramework::LoadSkin(const QString& path, const QString& variant)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    mStyleSheet = SkinVariant(QString::fromUtf8(file.readAll()), variant);
    return true;
}

void SkinFramework::setSkinNewWindows(bool on)
{
    mSkinNewWindows = on;
    updateWatching();
}

void SkinFramework::setSkinMessageBoxes(bool on)
{
    mSkinMessageBoxes = on;
    updateWatching();
}

void SkinFramework::ApplyWindow(QWidget& window)
{
    // The skin is a light one: on a dark desktop it steps aside and the windows take the theme.
    if (!(mApplyOptions & kSkinWindows) || SystemLooksDark())
        return;
    window.setStyleSheet(mStyleSheet);
    mSkinned.emplace_back(&window);
}

bool SkinFramework::skins(const QWidget& window) const
{
    if (!(mApplyOptions & kSkinWindows) || !window.isWindow())
        return false;
    // The desktop's own dialogs keep the desktop's look.
    for (const char* systemDialog : {"QMessageBox", "QFileDialog", "QAbstractPrintDialog", "QPageSetupDialog",
                                     "QPrintPreviewDialog", "QColorDialog", "QFontDialog", "QInputDialog"}) {
        if (window.inherits(systemDialog))
            return false;
    }
    return mSkinNewWindows;
}

void SkinFramework::updateWatching()
{
    const bool wanted = mSkinNewWindows || mSkinMessageBoxes;
    if (wanted == mWatching || !qApp)
        return;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    mWatching = wanted;
}

bool SkinFramework::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const bool known = std::any_of(mSkinned.begin(), mSkinned.end(),
                                       [&](const QPointer<QWidget>& skinned) { return skinned == window; });
        if (!known && skins(*window))
            ApplyWindow(*window);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
