// Checks how the language is chosen from the locale variables, and that the media layer's errors
// are shown in it, translated from the message and arguments they were made of.
#include <gtest/gtest.h>

#include <QMap>
#include <exception>
#include <stdexcept>

#include "desktop/ErrorText.h"
#include "desktop/Language.h"
#include "media/MediaError.h"

namespace {

struct Choice {
    QMap<QString, QString> environment;
    const char* language;
};

// GNU's order: LC_ALL, LC_MESSAGES, LANG name the locale; C and POSIX keep the texts the game
// was made with and ignore LANGUAGE (C.UTF-8 does not); LANGUAGE is a list tried in order; a
// language with no catalogue is English.
TEST(Language, IsChosenAsGnuProgramsChooseIt) {
    const Choice choices[] = {
        {{}, "ja"},
        {{{"LANG", "C"}}, "ja"},
        {{{"LANG", "C.UTF-8"}}, "ja"},
        {{{"LANG", "POSIX"}}, "ja"},
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, "ja"},
        {{{"LANGUAGE", "en"}}, "ja"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, "en"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.eucJP@x"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_GB.UTF-8"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "fr:en"}}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "fr:de"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr::ja_JP"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}}, "ja"},
    };
    const QStringList available{"en", "ja"};
    for (const Choice& choice : choices) {
        const QString chosen = desktop::ChooseLanguage(
            [&](const char* name) { return choice.environment.value(QString::fromLatin1(name)); },
            available);
        QStringList shown;
        for (auto it = choice.environment.begin(); it != choice.environment.end(); ++it) {
            shown << it.key() + "=" + it.value();
        }
        EXPECT_EQ(chosen, QString::fromLatin1(choice.language)) << shown.join(' ').toStdString();
    }
}

// The catalogues built into the programs are found: English, the sources' own, and Japanese.
TEST(Language, JapaneseCatalogueIsBuiltIn) {
    const QStringList languages = desktop::AvailableLanguages();
    EXPECT_TRUE(languages.contains("en"));
    EXPECT_TRUE(languages.contains("ja"));
}

// A media error reads in Japanese under Japanese, its parts translated too, whether it comes as
// the error itself or as it was thrown on another thread; under English it is the error's own
// text. An argument is put in its place as it stands, even one that looks like a placeholder.
TEST(Language, MediaErrorsAreShownInTheChosenLanguage) {
    struct ErrorCase {
        media::MediaError error;
        const char* japanese;
    };
    const ErrorCase cases[] = {
        {media::MediaError(media::messages::kTuneRefused,
                           {"/tmp/back.mid", media::messages::kRefusalNoNote}),
         "曲「/tmp/back.mid」は再生できません：音符がありません。"},
        {media::MediaError(
             media::messages::kTuneRefused,
             {"/tmp/back.mid", media::MediaMessage(media::messages::kRefusalEvents, {"100000"})}),
         "曲「/tmp/back.mid」は再生できません：イベントが 100000 個を超えています。"},
        {media::MediaError(media::messages::kTuneRefused,
                           {"/tmp/back.mid", media::messages::kRefusalUnreadable}),
         "曲「/tmp/back.mid」は再生できません：シンセサイザーが読み込めません。"},
        {media::MediaError(media::messages::kTuneRefused,
                           {"/tmp/back.mid", media::messages::kRefusalNoTime}),
         "曲「/tmp/back.mid」は再生できません：長さがありません。"},
        {media::MediaError(media::messages::kTuneTooLarge, {"/tmp/back.mid", "16"}),
         "曲「/tmp/back.mid」は再生できません：16 MB を超えています。"},
        {media::MediaError(media::messages::kNoSoundFont, {}),
         "曲を演奏する General MIDI の SoundFont が見つかりません。Debian パッケージ "
         "timgm6mb-soundfont をインストールしてください。"},
        {media::MediaError(
             media::messages::kLibraryNotLoaded,
             {media::messages::kServerLibrary, "libpulse.so.0: cannot open", "libpulse0"}),
         "サウンドサーバーのライブラリを読み込めません（libpulse.so.0: cannot open）。Debian "
         "パッケージ libpulse0 をインストールしてください。"},
        {media::MediaError(
             media::messages::kLibraryTooOld,
             {media::messages::kSynthLibrary, "fluid_synth_pin_preset", "2.3.1", "libfluidsynth3"}),
         "MIDI シンセサイザーが古すぎます（関数 fluid_synth_pin_preset がありません）。Debian "
         "パッケージ libfluidsynth3 のバージョン 2.3.1 以降をインストールしてください。"},
        {media::MediaError(media::messages::kTuneNotMidi, {"/tmp/%2%1.mid"}),
         "曲「/tmp/%2%1.mid」は MIDI ファイルではありません。"},
    };
    desktop::UseLanguage("ja");
    EXPECT_TRUE(desktop::SpeaksMadeWithLanguage());
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(desktop::ErrorText(c.error), QString::fromUtf8(c.japanese));
        EXPECT_EQ(desktop::ErrorText(std::make_exception_ptr(c.error)),
                  QString::fromUtf8(c.japanese));
    }
    // A text the media layer did not make stays as it is.
    EXPECT_EQ(desktop::ErrorText(std::runtime_error("FluidSynth: 3 more not shown.")),
              QStringLiteral("FluidSynth: 3 more not shown."));

    desktop::UseLanguage("en");
    EXPECT_FALSE(desktop::SpeaksMadeWithLanguage());
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(desktop::ErrorText(c.error), QString::fromUtf8(c.error.what()));
    }
    desktop::UseLanguage("ja");
}

// Every media message has a Japanese text, and each keeps its arguments' places.
TEST(Language, EveryMediaMessageIsTranslated) {
    desktop::UseLanguage("ja");
    for (const media::MediaMessageId message : media::messages::kAll) {
        const QString japanese = desktop::ErrorText(media::MediaError(message, {}));
        EXPECT_NE(japanese, QString::fromUtf8(message.english)) << message.english;
        for (const char* placeholder : {"%1", "%2", "%3", "%4"}) {
            EXPECT_EQ(QString::fromUtf8(message.english).contains(placeholder),
                      japanese.contains(placeholder))
                << message.english;
        }
    }
}

}  // namespace
