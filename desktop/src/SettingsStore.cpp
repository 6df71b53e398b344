// Keeps the option codes between runs in the current user's settings (Brimtor/Noxwell, "Option").
#include "desktop/SettingsStore.h"

#include <QSettings>
#include <QVariant>
#include <optional>
#include <string>

#include "desktop/SettingsText.h"

namespace desktop {
namespace {

const QString kOrganisation = QStringLiteral("Brimtor");
const QString kApplication = QStringLiteral("Noxwell");
const QString kSection = QStringLiteral("Option");

// The native store of the current user: a text file under the XDG config folder on Linux, the
// registry key Software\Brimtor\Noxwell on Windows.
QSettings OpenSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
}

std::uint8_t ReadCode(const QSettings& settings, const QString& name, std::uint8_t defaultCode) {
    const QVariant value = settings.value(name);
    // A hand-edited file can hold a list ("1, 2") or a typed value; only text is a code.
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return defaultCode;
    }
    return OptionCodeFromText(value.toString().toStdString(), defaultCode);
}

void WriteCode(QSettings& settings, const QString& name, std::uint8_t code) {
    settings.setValue(name, QString::number(code));
}

}  // namespace

OptionCodes SettingsStore::Load() const {
    const OptionCodes defaults;
    QSettings settings = OpenSettings();
    settings.beginGroup(kSection);
    OptionCodes codes;
    codes.EMOVE = ReadCode(settings, QStringLiteral("EMOVE"), defaults.EMOVE);
    codes.ZAHYO = ReadCode(settings, QStringLiteral("ZAHYO"), defaults.ZAHYO);
    codes.CHARGE = ReadCode(settings, QStringLiteral("CHARGE"), defaults.CHARGE);
    codes.SOUND = ReadCode(settings, QStringLiteral("SOUND"), defaults.SOUND);
    codes.MOUSE = ReadCode(settings, QStringLiteral("MOUSE"), defaults.MOUSE);
    codes.EAR = ReadCode(settings, QStringLiteral("EAR"), defaults.EAR);
    return codes;
}

bool SettingsStore::Save(const OptionCodes& codes) const {
    QSettings settings = OpenSettings();
    settings.beginGroup(kSection);
    WriteCode(settings, QStringLiteral("EMOVE"), codes.EMOVE);
    WriteCode(settings, QStringLiteral("ZAHYO"), codes.ZAHYO);
    WriteCode(settings, QStringLiteral("CHARGE"), codes.CHARGE);
    WriteCode(settings, QStringLiteral("SOUND"), codes.SOUND);
    WriteCode(settings, QStringLiteral("MOUSE"), codes.MOUSE);
    WriteCode(settings, QStringLiteral("EAR"), codes.EAR);
    settings.endGroup();
    // QSettings replaces the file in one step, so a failed write leaves the old one whole.
    settings.sync();
    if (settings.status() != QSettings::FormatError) {
        return settings.status() == QSettings::NoError;
    }
    // A hand-damaged file was read with a format error, and QSettings keeps the first error it
    // met: a failed write would not show. A second object shares the values still to be
    // written; opening it writes them again if the first write failed, or does nothing.
    const QSettings check = OpenSettings();
    return check.status() == QSettings::NoError;
}

QString SettingsStore::Location() const {
    return OpenSettings().fileName();
}

}  // namespace desktop
