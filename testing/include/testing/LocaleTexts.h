// For the language tests: a locale set for the length of a test, and every text a window shows
// or hands to a screen reader.
#pragma once

#include <QAccessible>
#include <QByteArray>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "desktop/Language.h"

namespace desktop::testing {

// The locales every language test runs under: Japanese, English, and the plain C locale.
inline constexpr std::array<const char*, 3> kTestLocales = {"ja_JP.UTF-8", "en_US.UTF-8", "C"};

// Sets LANG (and clears the variables that would outrank it), then chooses the language as the
// programs do at start; the test window texts' language is restored at the end.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) {
        for (const char* name : kVariables) {
            saved_[index(name)] = qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt;
            qunsetenv(name);
        }
        qputenv("LANG", lang);
        UseEnvironmentLanguage();
    }
    ~ScopedLocale() {
        for (const char* name : kVariables) {
            if (const auto& value = saved_[index(name)]) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
        UseLanguage(QStringLiteral("ja"));
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                              "LANG"};
    static std::size_t index(const char* name) {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (QByteArray(kVariables[i]) == name) {
                return i;
            }
        }
        return 0;
    }
    std::array<std::optional<QByteArray>, 4> saved_;
};

// True for a text holding a Japanese or Chinese character (kana, kanji, full-width forms).
inline bool HasCjk(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// Every name and description in the window's accessible tree (hidden controls left out), and
// the items of every menu, open or not: all a screen reader could say of the window.
inline QStringList AccessibleTexts(QWidget& window) {
    QStringList texts;
    const auto walk = [&texts](auto&& self, QAccessibleInterface* node) -> void {
        if (node == nullptr || node->state().invisible) {
            return;
        }
        texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
        for (int i = 0; i < node->childCount(); ++i) {
            self(self, node->child(i));
        }
    };
    walk(walk, QAccessible::queryAccessibleInterface(&window));
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        texts << menu->title();
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
    }
    texts.removeAll(QString());
    return texts;
}

}  // namespace desktop::testing
