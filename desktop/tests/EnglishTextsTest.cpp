// Checks every English text of both programs, as the catalogue lists them, for what a voice reads
// badly, and that espeak-ng keeps every minus of the texts and of the error boxes made of them.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "desktop/ErrorText.h"
#include "media/MediaError.h"
#include "testing/EnglishSpeech.h"

namespace {

using desktop::testing::MinusesSpoken;
using desktop::testing::MinusesWritten;
using desktop::testing::SpeechFaults;

// The English sources of every translated text: all the texts either program can show.
QStringList CatalogueSources() {
    QFile file(QStringLiteral(ZUMO_JAPANESE_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList sources;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("source")) {
            sources << reader.readElementText();
        }
    }
    return sources;
}

// No English text has an ASCII minus before a digit, a ".." range or a place on the screen.
TEST(EnglishTexts, ReadWellAloud) {
    const QStringList sources = CatalogueSources();
    ASSERT_GT(sources.size(), 50);
    for (const QString& source : sources) {
        EXPECT_EQ(SpeechFaults(source), QStringList()) << source.toStdString();
    }
}

// espeak-ng says "minus" for every minus written, in each English text and in the error boxes
// of the media layer's messages with the arguments they are raised with.
TEST(EnglishTexts, SpokenWithEverySign) {
    QStringList texts = CatalogueSources();
    using namespace media::messages;
    const media::MediaError boxes[] = {
        {kBalanceOutside, {"-20000"}},
        {kRateOutside, {"-1.000000"}},
        {kTuneTooLarge, {"back.mid", "4"}},
        {kTuneNotFound, {"back.mid"}},
        {kTuneRefused, {"back.mid", kRefusalNoTime}},
    };
    for (const media::MediaError& box : boxes) {
        texts << desktop::ErrorText(box);
    }
    for (const QString& text : texts) {
        EXPECT_GE(MinusesSpoken(text), MinusesWritten(text)) << text.toStdString();
    }
    // The check hears what it should: espeak-ng drops an ASCII minus after "=".
    EXPECT_EQ(MinusesSpoken(QStringLiteral("Y = -2")), 0);
    EXPECT_EQ(MinusesSpoken(QStringLiteral("Y = \u22122")), 1);
}

}  // namespace
