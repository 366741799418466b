#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel {

// Turns the signals by which the system asks a program to end (SIGTERM at log-out and shutdown,
// SIGHUP when its terminal closes, SIGINT for Ctrl+C) into a Qt signal in the event loop, so the
// program can end as its window's close would, with the lists stored. One instance at a time.
class EndRequests final : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

Q_SIGNALS:
    void endRequested(int signal);

private:
    void readPending();

    QSocketNotifier* mNotifier = nullptr;
};

} // namespace quorvel
