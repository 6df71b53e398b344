// The options menu's behaviour: its twelve choices, the codes to marks and back, the movement
// choice applied to the drift timer and the sound choices to what is heard. The check marks are
// where the options live.
#include "game/OptionsMenu.h"

#include <cstdint>

#include "rules/Loudness.h"

namespace game {

using desktop::OptionCodes;

namespace {

using rules::GameOptions;
using rules::ListeningOption;
using rules::LoudnessOption;
using rules::MovementOption;

// What choosing an item does beyond its mark and the options record; most items do nothing more.
using ItemAction = void (*)(rules::GameOutputs&);

// One radio item of the options menu: the stored code it stands for, what it means to the rules,
// what choosing it does at once, and its click handler. The one place that ties items, codes,
// options and actions together.
struct OptionItem {
    QAction* MainMenuItems::*item;
    std::uint8_t OptionCodes::*field;
    std::uint8_t code;
    void (*mirror)(GameOptions&);
    ItemAction action;
    void (OptionsMenu::*click)();
};

// Showing coordinates again writes nothing now: they come back with the next refresh. Hiding
// them empties the panels even when "hide" was already chosen.
constexpr OptionItem kOptionItems[] = {
    {&MainMenuItems::K6, &OptionCodes::EMOVE, 1,
     [](GameOptions& o) { o.Movement = MovementOption::Still; },
     [](rules::GameOutputs& out) { out.SetDriftInterval(0); }, &OptionsMenu::K6Click},
    {&MainMenuItems::K7, &OptionCodes::EMOVE, 2,
     [](GameOptions& o) { o.Movement = MovementOption::Little; },
     [](rules::GameOutputs& out) { out.SetDriftInterval(2000); }, &OptionsMenu::K7Click},
    {&MainMenuItems::K8, &OptionCodes::EMOVE, 3,
     [](GameOptions& o) { o.Movement = MovementOption::Closing; },
     [](rules::GameOutputs& out) { out.SetDriftInterval(1000); }, &OptionsMenu::K8Click},
    {&MainMenuItems::K9, &OptionCodes::ZAHYO, 1, [](GameOptions& o) { o.ShowCoordinates = true; },
     nullptr, &OptionsMenu::K9Click},
    {&MainMenuItems::K12, &OptionCodes::ZAHYO, 4, [](GameOptions& o) { o.ShowCoordinates = false; },
     [](rules::GameOutputs& out) { out.SetCoords("", ""); }, &OptionsMenu::K12Click},
    {&MainMenuItems::K14, &OptionCodes::CHARGE, 1, [](GameOptions& o) { o.ChargeRequired = false; },
     nullptr, &OptionsMenu::K14Click},
    {&MainMenuItems::K15, &OptionCodes::CHARGE, 2, [](GameOptions& o) { o.ChargeRequired = true; },
     nullptr, &OptionsMenu::K15Click},
    {&MainMenuItems::K17, &OptionCodes::SOUND, 1,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Loud; }, nullptr, &OptionsMenu::K17Click},
    {&MainMenuItems::K18, &OptionCodes::SOUND, 2,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Normal; }, nullptr, &OptionsMenu::K18Click},
    {&MainMenuItems::K19, &OptionCodes::SOUND, 3,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Quiet; }, nullptr, &OptionsMenu::K19Click},
    {&MainMenuItems::K26, &OptionCodes::EAR, 0,
     [](GameOptions& o) { o.Listening = ListeningOption::BothEars; }, nullptr,
     &OptionsMenu::K26Click},
    {&MainMenuItems::K27, &OptionCodes::EAR, 1,
     [](GameOptions& o) { o.Listening = ListeningOption::OneEar; }, nullptr,
     &OptionsMenu::K27Click},
};

// The choices that change what is heard rather than what the rules do.
bool ChangesTheSound(const OptionItem& row) {
    return row.field == &OptionCodes::SOUND || row.field == &OptionCodes::EAR;
}

}  // namespace

OptionsMenu::OptionsMenu(const MainMenuItems& items, rules::GameOptions& options,
                         rules::GameOutputs& outputs, media::SoundOptions& sound)
    : items_(items), options_(options), outputs_(outputs), sound_(sound) {
    for (const OptionItem& row : kOptionItems) {
        QAction* item = items_.*row.item;
        const auto click = row.click;
        QObject::connect(item, &QAction::triggered, item, [this, click] { (this->*click)(); });
    }
    MirrorMarks();
}

void OptionsMenu::ApplyOptions(const OptionCodes& codes) {
    for (const OptionItem& row : kOptionItems) {
        if (codes.*row.field == row.code) {
            Choose(items_.*row.item);
        }
    }
    // Neither the drift timer nor the status panels change here: a stored "hide coordinates"
    // leaves the panels' first texts in place until the user chooses it again.
    MirrorMarks();
    ApplySound();
}

void OptionsMenu::CollectOptions(OptionCodes& codes) const {
    for (const OptionItem& row : kOptionItems) {
        if ((items_.*row.item)->isChecked()) {
            codes.*row.field = row.code;
        }
    }
}

void OptionsMenu::ApplyMoveOption() {
    // The marked movement item's own action sets its interval.
    for (const OptionItem& row : kOptionItems) {
        if (row.field == &OptionCodes::EMOVE && (items_.*row.item)->isChecked()) {
            row.action(outputs_);
        }
    }
}

void OptionsMenu::K6Click() {
    ChooseAndApply(items_.K6);
}
void OptionsMenu::K7Click() {
    ChooseAndApply(items_.K7);
}
void OptionsMenu::K8Click() {
    ChooseAndApply(items_.K8);
}
void OptionsMenu::K9Click() {
    ChooseAndApply(items_.K9);
}
void OptionsMenu::K12Click() {
    ChooseAndApply(items_.K12);
}
void OptionsMenu::K14Click() {
    ChooseAndApply(items_.K14);
}
void OptionsMenu::K15Click() {
    ChooseAndApply(items_.K15);
}
void OptionsMenu::K17Click() {
    ChooseAndApply(items_.K17);
}
void OptionsMenu::K18Click() {
    ChooseAndApply(items_.K18);
}
void OptionsMenu::K19Click() {
    ChooseAndApply(items_.K19);
}
void OptionsMenu::K26Click() {
    ChooseAndApply(items_.K26);
}
void OptionsMenu::K27Click() {
    ChooseAndApply(items_.K27);
}

void OptionsMenu::ChooseAndApply(QAction* chosen) {
    Choose(chosen);
    MirrorMarks();
    for (const OptionItem& row : kOptionItems) {
        if (items_.*row.item != chosen) {
            continue;
        }
        if (row.action != nullptr) {
            row.action(outputs_);
        }
        if (ChangesTheSound(row)) {
            ApplySound();
        }
    }
}

void OptionsMenu::ApplySound() {
    // Heard at once, in a game or not: the player hears what was chosen.
    sound_.SetOneEar(options_.Listening == ListeningOption::OneEar);
    sound_.SetVolume(rules::LoudnessVolume(options_.Loudness));
}

void OptionsMenu::Choose(QAction* chosen) {
    // The movement items share no exclusive group, so the other marks of the chosen item's
    // option are cleared here; for the other options their group has done it already.
    const OptionItem* chosenRow = nullptr;
    for (const OptionItem& row : kOptionItems) {
        if (items_.*row.item == chosen) {
            chosenRow = &row;
        }
    }
    chosen->setChecked(true);
    for (const OptionItem& row : kOptionItems) {
        if (chosenRow != nullptr && row.field == chosenRow->field && items_.*row.item != chosen) {
            (items_.*row.item)->setChecked(false);
        }
    }
}

void OptionsMenu::MirrorMarks() {
    for (const OptionItem& row : kOptionItems) {
        if ((items_.*row.item)->isChecked()) {
            row.mirror(options_);
        }
    }
}

}  // namespace game
