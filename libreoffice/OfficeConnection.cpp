#include "OfficeConnection.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDir>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace quorvel::libreoffice {

namespace {

constexpr int kConnectAttempts = 5;
constexpr std::chrono::milliseconds kConnectRetryPause{200};

// The client side of UNO, made once per program. Without URE_BOOTSTRAP naming the
// installation's fundamentalrc the client crashes later in Desktop::create.
Reference<css::uno::XComponentContext> localContext(const QString& programDir)
{
    static std::once_flag once;
    static Reference<css::uno::XComponentContext> context;
    static QString failure;
    std::call_once(once, [&] {
        if (std::getenv("URE_BOOTSTRAP") == nullptr) {
            const QString rc = QStringLiteral("vnd.sun.star.pathname:") + QDir(programDir).filePath(QStringLiteral("fundamentalrc"));
            ::setenv("URE_BOOTSTRAP", rc.toLocal8Bit().constData(), 1);
        }
        try {
            context = ::cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& error) {
            failure = ToQString(error.Message);
        }
    });
    if (!context.is())
        throw SpreadsheetError(QStringLiteral("The UNO runtime of LibreOffice cannot be started: ") + failure);
    return context;
}

} // namespace

std::unique_ptr<OfficeConnection> OfficeConnection::tryConnect(const QString& programDir, const QString& pipeName)
{
    const Reference<css::uno::XComponentContext> local = localContext(programDir);
    return UnoCall(QStringLiteral("Connecting to LibreOffice"), [&]() -> std::unique_ptr<OfficeConnection> {
        const Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        const QString url = QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
        // A connection dropped just before may still be closing its bridge to the same office; a
        // new one that meets it going down tries again.
        for (int attempt = 1;; ++attempt) {
            try {
                Reference<css::uno::XComponentContext> remote(resolver->resolve(ToOUString(url)), UNO_QUERY_THROW);
                auto connection = std::unique_ptr<OfficeConnection>(new OfficeConnection);
                connection->mContext = remote;
                connection->mDesktop = css::frame::Desktop::create(remote);
                return connection;
            } catch (const css::connection::NoConnectException&) {
                return nullptr;
            } catch (const css::lang::DisposedException&) {
                if (attempt == kConnectAttempts)
                    throw;
                std::this_thread::sleep_for(kConnectRetryPause);
            }
        }
    });
}

bool OfficeConnection::terminate()
{
    try {
        return mDesktop.is() && mDesktop->terminate();
    } catch (const css::uno::Exception&) {
        // The bridge goes down while the office ends.
        return false;
    }
}

} // namespace quorvel::libreoffice
