#include "IniText.h"

#include "Files.h"
#include "PrivateFolder.h"

#include <QFile>
#include <QSettings>

namespace quorvel {

namespace {

// QSettings reads and writes only named files: a private folder holds the copy it works on.
class PrivateIniFile {
public:
    PrivateIniFile() : mFolder(QStringLiteral("settings")) {}

    QString path() const { return mFolder.filePath(QStringLiteral("s.ini")); }

    // Empty on success.
    QString put(const QByteArray& text) const
    {
        if (!mFolder.isValid())
            return QStringLiteral("Cannot make a private temporary folder in \"%1\": %2.")
                .arg(TemporaryFolder(), mFolder.errorString());
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
            return QStringLiteral("Cannot write a temporary copy of the settings: %1.").arg(file.errorString());
        file.close();
        if (take() != text)
            return QStringLiteral("Cannot write a temporary copy of the settings: the temporary folder is full.");
        return {};
    }

    QByteArray take() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    PrivateFolder mFolder;
};

QVariantMap valuesOf(QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

IniValues ReadIniText(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    PrivateIniFile file;
    if (QString error = file.put(text); !error.isEmpty())
        return IniValues{{}, error};
    QSettings settings(file.path(), QSettings::IniFormat);
    return IniValues{valuesOf(settings), {}};
}

namespace {

// `base` with `values` set in `section`; expected receives every value the new text must hold.
IniUpdate updateText(const QByteArray& base, const QVariantMap& kept, const QString& section,
                     const SettingsValues& values)
{
    IniUpdate update;
    PrivateIniFile file;
    if (QString error = file.put(base); !error.isEmpty()) {
        update.error = error;
        return update;
    }
    QVariantMap expected;
    {
        QSettings settings(file.path(), QSettings::IniFormat);
        expected = base.isEmpty() ? kept : valuesOf(settings);
        for (auto value = kept.begin(); value != kept.end(); ++value) {
            if (!settings.contains(value.key()))
                settings.setValue(value.key(), value.value());
        }
        settings.beginGroup(section);
        for (const auto& [key, value] : values) {
            settings.setValue(key, value);
            expected.insert(section + QLatin1Char('/') + key, value);
        }
        settings.endGroup();
        settings.sync();
        // Writing parses the whole old text again; a line it could not read shows up here.
        update.oldTextWasClean = settings.status() != QSettings::FormatError;
        if (settings.status() == QSettings::AccessError) {
            update.error = QStringLiteral("Cannot prepare the new settings in the temporary folder \"%1\".")
                               .arg(TemporaryFolder());
            return update;
        }
    }
    update.text = file.take();
    if (ReadIniText(update.text).values != expected) {
        update.error = QStringLiteral("The new settings did not read back as written; nothing was changed.");
        update.text.clear();
    }
    return update;
}

} // namespace

IniUpdate UpdateIniText(const QByteArray& oldText, const QString& section, const SettingsValues& values)
{
    IniUpdate update = updateText(oldText, {}, section, values);
    if (update.error.isEmpty() || oldText.isEmpty())
        return update;
    // Lines QSettings cannot place (a lone "[") can keep the old text from reading back: write
    // what it read from them into a fresh file instead; the old one is kept as a copy first.
    const IniValues old = ReadIniText(oldText);
    if (!old.error.isEmpty())
        return update;
    IniUpdate fresh = updateText({}, old.values, section, values);
    fresh.oldTextWasClean = false;
    return fresh.error.isEmpty() ? fresh : update;
}

} // namespace quorvel
