#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {

// Speaks a sentence through the screen reader without moving the focus: a notification, one
// pixel in its window's corner, that takes each sentence as its name and shows itself again.
// Orca reads a notification when it shows; others hear the name change.
class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget& window);

    void announce(const QString& sentence);
    QString lastSentence() const { return mLast; }

private:
    QString mLast;
};

} // namespace quorvel
