#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace quorvel {

// The skin component of the main window. A skin is a Qt style sheet; a skin file may hold
// several variants, each headed by a line "/* variant: NAME */".
class SkinFramework : public QObject {
    Q_OBJECT
public:
    // Bits of applyOptions().
    static constexpr qint32 kSkinWindows = 1; // ApplyWindow takes effect only with this bit

    explicit SkinFramework(QObject* parent = nullptr);
    ~SkinFramework() override;

    // Reads the skin; variant empty: the whole file. False when the file cannot be read.
    virtual bool LoadSkin(const QString& path, const QString& variant);

    virtual qint32 applyOptions() const { return mApplyOptions; }
    virtual void setApplyOptions(qint32 options) { mApplyOptions = options; }

    // Windows shown later (the preview) take the skin when they first appear.
    virtual void setSkinNewWindows(bool on);
    // Message boxes follow the program's windows; like every dialog of the desktop they keep the
    // desktop's look.
    virtual void setSkinMessageBoxes(bool on);

    // Puts the skin on a window and everything in it.
    virtual void ApplyWindow(QWidget& window);

    const QString& styleSheet() const { return mStyleSheet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateWatching();
    bool skins(const QWidget& window) const;

    QString mStyleSheet;
    qint32 mApplyOptions = 0;
    bool mSkinNewWindows = false;
    bool mSkinMessageBoxes = false;
    bool mWatching = false;
    std::vector<QPointer<QWidget>> mSkinned;
};

// The style sheet of one variant of a skin file's text (variant empty: the whole text).
QString SkinVariant(const QString& skinText, const QString& variant);

} // namespace quorvel
