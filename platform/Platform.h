#pragma once

#include "Clipboard.h"
#include "Clock.h"
#include "DesktopServices.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "PrintDialogs.h"
#include "SettingsStore.h"

namespace quorvel {

// The services that touch the outside world, handed to windows and the generation run.
struct Platform {
    SettingsStore& settings;
    MessageBoxes& messages;
    FileDialogs& dialogs;
    Clock& clock;
    RandomSource& random;
    Clipboard& clipboard;
    DesktopServices& desktop;
    PrintDialogs& printing;
};

// The real services, owned together.
class RealPlatform {
public:
    RealPlatform()
        : mPlatform{mSettings, mMessages, mDialogs, mClock, mRandom, mClipboard, mDesktop, mPrinting}
    {
    }
    Platform& platform() { return mPlatform; }

private:
    QtSettingsStore mSettings;
    QtMessageBoxes mMessages;
    QtFileDialogs mDialogs;
    SystemClock mClock;
    StdRandomSource mRandom;
    PrivateClipboard mClipboard;
    QtDesktopServices mDesktop;
    QtPrintDialogs mPrinting;
    Platform mPlatform;
};

} // namespace quorvel
