// The language both programs speak: chosen from the locale variables as GNU programs choose it,
// its texts from the catalogues built into the programs.
#include "desktop/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace desktop {
namespace {

// Where the build puts the compiled catalogues, one "zumobuster_<code>.qm" per language.
const QString kCatalogueFolder = QStringLiteral(":/i18n");
const QString kCatalogueName = QStringLiteral("zumobuster");
const QString kCataloguePrefix = kCatalogueName + QLatin1Char('_');
const QString kSourceLanguage = QStringLiteral("en");
// The language of the texts the game was made with, spoken under the C locale as before.
const QString kMadeWithLanguage = QStringLiteral("ja");
// Names the installed translator, so that the next choice can take it away.
const char* const kTranslatorName = "desktopLanguage";

// The C locale by any of its names, with or without a character set ("C.UTF-8").
bool IsPlainLocale(const QString& locale) {
    const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX");
}

// The first language with a catalogue that an entry of the list names, as Qt reads the entry
// ("pt_BR.UTF-8@euro") and falls back from it ("pt_BR", then "pt").
QString LanguageOf(const QString& entry, const QStringList& available) {
    for (QString name : QLocale(entry).uiLanguages()) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (available.contains(name)) {
            return name;
        }
    }
    return {};
}

}  // namespace

QStringList AvailableLanguages() {
    QStringList languages{kSourceLanguage};
    const QStringList catalogues =
        QDir(kCatalogueFolder).entryList({kCataloguePrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString& catalogue : catalogues) {
        languages << catalogue.mid(kCataloguePrefix.size()).chopped(3);
    }
    return languages;
}

QString ChooseLanguage(const EnvironmentReader& environment, const QStringList& available) {
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(variable);
        if (!locale.isEmpty()) {
            break;
        }
    }
    // As gettext does, LANGUAGE is not looked at under the locale named exactly C or POSIX
    // (or none); under C.UTF-8 it is.
    const bool bareC =
        locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX");
    const QString list = bareC ? QString() : environment("LANGUAGE");
    if (list.isEmpty() && IsPlainLocale(locale)) {
        return kMadeWithLanguage;
    }
    const QStringList entries =
        list.isEmpty() ? QStringList{locale} : list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (const QString language = LanguageOf(entry, available); !language.isEmpty()) {
            return language;
        }
    }
    return kSourceLanguage;
}

void UseLanguage(const QString& language) {
    QCoreApplication* application = QCoreApplication::instance();
    if (auto* previous = application->findChild<QTranslator*>(QLatin1String(kTranslatorName))) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    if (language == kSourceLanguage) {
        return;
    }
    auto* translator = new QTranslator(application);
    translator->setObjectName(QLatin1String(kTranslatorName));
    if (translator->load(QLocale(language), kCatalogueName, QStringLiteral("_"),
                         kCatalogueFolder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

bool SpeaksMadeWithLanguage() {
    const auto* translator =
        QCoreApplication::instance()->findChild<QTranslator*>(QLatin1String(kTranslatorName));
    // The catalogue names its language as "ja_JP"; English has no catalogue at all.
    return translator != nullptr &&
           translator->language().section(QLatin1Char('_'), 0, 0) == kMadeWithLanguage;
}

void UseEnvironmentLanguage() {
    UseLanguage(ChooseLanguage([](const char* name) { return qEnvironmentVariable(name); },
                               AvailableLanguages()));
}

}  // namespace desktop
