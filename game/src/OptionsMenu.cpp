// The options menu's behaviour: its ten choices, the codes to marks and back, and the movement
// choice applied to the drift timer. The check marks are where the options live.
#include "game/OptionsMenu.h"

#include <cstdint>

namespace game {
namespace {

using rules::GameOptions;
using rules::LoudnessOption;
using rules::MovementOption;

// One radio item of the options menu: the stored code it stands for, what it means to the rules,
// and its click handler. The one place that ties items, codes and options together.
struct OptionItem {
    QAction* MainMenuItems::*item;
    std::uint8_t OptionCodes::*field;
    std::uint8_t code;
    void (*mirror)(GameOptions&);
    void (OptionsMenu::*click)();
};

constexpr OptionItem kOptionItems[] = {
    {&MainMenuItems::K6, &OptionCodes::EMOVE, 1,
     [](GameOptions& o) { o.Movement = MovementOption::Still; }, &OptionsMenu::K6Click},
    {&MainMenuItems::K7, &OptionCodes::EMOVE, 2,
     [](GameOptions& o) { o.Movement = MovementOption::Little; }, &OptionsMenu::K7Click},
    {&MainMenuItems::K8, &OptionCodes::EMOVE, 3,
     [](GameOptions& o) { o.Movement = MovementOption::Closing; }, &OptionsMenu::K8Click},
    {&MainMenuItems::K9, &OptionCodes::ZAHYO, 1, [](GameOptions& o) { o.ShowCoordinates = true; },
     &OptionsMenu::K9Click},
    {&MainMenuItems::K12, &OptionCodes::ZAHYO, 4, [](GameOptions& o) { o.ShowCoordinates = false; },
     &OptionsMenu::K12Click},
    {&MainMenuItems::K14, &OptionCodes::CHARGE, 1, [](GameOptions& o) { o.ChargeRequired = false; },
     &OptionsMenu::K14Click},
    {&MainMenuItems::K15, &OptionCodes::CHARGE, 2, [](GameOptions& o) { o.ChargeRequired = true; },
     &OptionsMenu::K15Click},
    {&MainMenuItems::K17, &OptionCodes::SOUND, 1,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Loud; }, &OptionsMenu::K17Click},
    {&MainMenuItems::K18, &OptionCodes::SOUND, 2,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Normal; }, &OptionsMenu::K18Click},
    {&MainMenuItems::K19, &OptionCodes::SOUND, 3,
     [](GameOptions& o) { o.Loudness = LoudnessOption::Quiet; }, &OptionsMenu::K19Click},
};

}  // namespace

OptionsMenu::OptionsMenu(const MainMenuItems& items, rules::GameOptions& options,
                         rules::GameOutputs& outputs)
    : items_(items), options_(options), outputs_(outputs) {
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
}

void OptionsMenu::CollectOptions(OptionCodes& codes) const {
    for (const OptionItem& row : kOptionItems) {
        if ((items_.*row.item)->isChecked()) {
            codes.*row.field = row.code;
        }
    }
}

void OptionsMenu::ApplyMoveOption() {
    if (items_.K6->isChecked())
        outputs_.SetDriftInterval(0);
    if (items_.K7->isChecked())
        outputs_.SetDriftInterval(2000);
    if (items_.K8->isChecked())
        outputs_.SetDriftInterval(1000);
}

void OptionsMenu::K6Click() {
    Choose(items_.K6);
    MirrorMarks();
    ApplyMoveOption();
}

void OptionsMenu::K7Click() {
    Choose(items_.K7);
    MirrorMarks();
    ApplyMoveOption();
}

void OptionsMenu::K8Click() {
    Choose(items_.K8);
    MirrorMarks();
    ApplyMoveOption();
}

// Showing coordinates again writes nothing now: they come back with the next refresh.
void OptionsMenu::K9Click() {
    Choose(items_.K9);
    MirrorMarks();
}

void OptionsMenu::K12Click() {
    Choose(items_.K12);
    MirrorMarks();
    // Emptied even when "hide" was already chosen.
    outputs_.SetCoords("", "");
}

void OptionsMenu::K14Click() {
    Choose(items_.K14);
    MirrorMarks();
}
void OptionsMenu::K15Click() {
    Choose(items_.K15);
    MirrorMarks();
}
void OptionsMenu::K17Click() {
    Choose(items_.K17);
    MirrorMarks();
}
void OptionsMenu::K18Click() {
    Choose(items_.K18);
    MirrorMarks();
}
void OptionsMenu::K19Click() {
    Choose(items_.K19);
    MirrorMarks();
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
