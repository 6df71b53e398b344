// For the English text tests: what a voice would stumble on in a text, and whether espeak-ng,
// the voice Orca speaks with by default, says every minus sign a text holds.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace desktop::testing {

// Phrases that point at a control by where it sits on the screen, which a player who cannot
// see has no use for ("the bar on the left" also clashes with left as a direction).
inline const QStringList kScreenPlaces = {
    QStringLiteral("on the left"),   QStringLiteral("on the right"), QStringLiteral("at the top"),
    QStringLiteral("at the bottom"), QStringLiteral("top of"),       QStringLiteral("bottom of"),
    QStringLiteral("corner"),        QStringLiteral("above"),        QStringLiteral("below"),
    QStringLiteral("upper"),         QStringLiteral("lower left"),   QStringLiteral("lower right"),
};

// What an English voice would make of the text badly: an ASCII minus before a digit (dropped
// after "="), a range written with "..", a screen place. Empty for a text that reads well.
inline QStringList SpeechFaults(const QString& text) {
    QStringList faults;
    static const QRegularExpression asciiMinus(QStringLiteral("-\\d"));
    if (text.contains(asciiMinus)) {
        faults << QStringLiteral("an ASCII minus before a digit");
    }
    if (text.contains(QStringLiteral(".."))) {
        faults << QStringLiteral("\"..\"");
    }
    for (const QString& place : kScreenPlaces) {
        if (text.contains(place, Qt::CaseInsensitive)) {
            faults << QStringLiteral("the screen place \"%1\"").arg(place);
        }
    }
    return faults;
}

// espeak-ng's phonemes for the text in its American English voice; empty when it cannot run.
inline QString EspeakPhonemes(const QString& text) {
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-v"),
                  QStringLiteral("en-us"), QStringLiteral("--"), text});
    if (!espeak.waitForFinished(10000) || espeak.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(espeak.readAllStandardOutput());
}

// How many minuses the text asks a voice to say: each negative number (a minus, ASCII or
// U+2212, before a digit) and each word "minus".
inline int MinusesWritten(const QString& text) {
    static const QRegularExpression written(
        QStringLiteral("[-\\x{2212}]\\d|\\bminus\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (auto matches = written.globalMatch(text); matches.hasNext(); matches.next()) {
        ++count;
    }
    return count;
}

// How many times espeak-ng says "minus" for the text.
inline int MinusesSpoken(const QString& text) {
    return static_cast<int>(EspeakPhonemes(text).count(QStringLiteral("m'aIn@s")));
}

}  // namespace desktop::testing
