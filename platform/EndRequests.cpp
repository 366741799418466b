#include "EndRequests.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// The write end is used from the signal handler, where only async-signal-safe calls may run.
int gPipe[2] = {-1, -1};

void onEndSignal(int signal)
{
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &number, 1);
    errno = savedErrno;
}

} // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent)
{
    if (gPipe[0] != -1)
        throw std::logic_error("only one EndRequests at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return; // without the pair the default actions stay: nothing worse than before
    }
    mNotifier = new QSocketNotifier(gPipe[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &EndRequests::readPending);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

EndRequests::~EndRequests()
{
    if (gPipe[0] == -1)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
    delete mNotifier;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void EndRequests::readPending()
{
    char number = 0;
    while (::read(gPipe[1], &number, 1) == 1)
        Q_EMIT endRequested(int(number));
}

} // namespace quorvel
