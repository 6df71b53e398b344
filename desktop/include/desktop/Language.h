// The language both programs speak: chosen from the locale variables as GNU programs choose it,
// its texts from the catalogues built into the programs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace desktop {

// Reads one environment variable; empty when it is unset.
using EnvironmentReader = std::function<QString(const char* name)>;

// The languages with a catalogue, by code ("ja"), and English, the language of the sources.
QStringList AvailableLanguages();

// The language for these locale variables, out of `available`. The locale is the first of
// LC_ALL, LC_MESSAGES and LANG that is set. LANGUAGE, a list such as "fr:en", is tried in order
// unless the locale is exactly C or POSIX (or unset); without it the locale itself is tried,
// and the C locale in any form gives Japanese, the texts the game was made with. Each entry is
// read by QLocale and tried as its uiLanguages fall back ("pt_BR", then "pt"); none with a
// catalogue gives English.
QString ChooseLanguage(const EnvironmentReader& environment, const QStringList& available);

// Shows every text from now on in `language` ("en": the texts as written); replaces the
// language chosen before.
void UseLanguage(const QString& language);

// UseLanguage with the language of this process's environment.
void UseEnvironmentLanguage();

// True while the texts are those the game was made with (Japanese): what was added later for
// players of other languages (a word for a refused shot, the text before a game, coordinates
// spoken with their sign) is left out there, so those texts stay as they always were.
bool SpeaksMadeWithLanguage();

}  // namespace desktop
