// The options menu's behaviour: its ten choices, the codes to marks and back, and the movement
// choice applied to the drift timer. The check marks are where the options live.
#include "OptionsMenu.h"

namespace game {

// Keeps the check marks of the option items, the options record and the drift interval in step.
// Stored codes come in through ApplyOptions and go out through CollectOptions, with the marks as
// the state between them. A click runs its handler, which sets the mark, has MirrorMarks copy the
// marks into the record, and only then acts on the outputs. Loading codes stops at the record, so
// the drift interval follows only once ApplyMoveOption is called. The handlers capture this
// object, which must outlive any click on the items.
OptionsMenu::OptionsMenu(const MainMenuItems& items, rules::GameOptions& options,
                         rules::GameOutputs& outputs)
    : items_(items), options_(options), outputs_(outputs) {
    const std::pair<QAction*, void (OptionsMenu::*)()> handlers[] = {
        {items_.K6, &OptionsMenu::K6Click},   {items_.K7, &OptionsMenu::K7Click},
        {items_.K8, &OptionsMenu::K8Click},   {items_.K9, &OptionsMenu::K9Click},
        {items_.K12, &OptionsMenu::K12Click}, {items_.K14, &OptionsMenu::K14Click},
        {items_.K15, &OptionsMenu::K15Click}, {items_.K17, &OptionsMenu::K17Click},
        {items_.K18, &OptionsMenu::K18Click}, {items_.K19, &OptionsMenu::K19Click},
    };
    for (const auto& [item, handler] : handlers) {
        // QAction emits triggered when the user activates it, not on setChecked, so the setChecked
        // calls in this class cannot run a handler again.
        QObject::connect(item, &QAction::triggered, item, [this, handler] { (this->*handler)(); });
    }
    // Makes the record agree with the marks the items already carry, before any code is loaded or
    // item clicked.
    MirrorMarks();
}

void OptionsMenu::ApplyOptions(const OptionCodes& codes) {
    switch (codes.EMOVE) {
        case 1:
            MarkMovement(items_.K6, items_.K7, items_.K8);
            break;
        case 2:
            MarkMovement(items_.K7, items_.K6, items_.K8);
            break;
        case 3:
            MarkMovement(items_.K8, items_.K7, items_.K6);
            break;
        // An unknown code marks nothing, so the mark already there stays and counts as the choice.
        default:
            break;
    }
    switch (codes.ZAHYO) {
        case 1:
            items_.K9->setChecked(true);
            break;
        case 4:
            items_.K12->setChecked(true);
            break;
        default:
            break;
    }
    switch (codes.CHARGE) {
        case 1:
            items_.K14->setChecked(true);
            break;
        case 2:
            items_.K15->setChecked(true);
            break;
        default:
            break;
    }
    switch (codes.SOUND) {
        case 1:
            items_.K17->setChecked(true);
            break;
        case 2:
            items_.K18->setChecked(true);
            break;
        case 3:
            items_.K19->setChecked(true);
            break;
        default:
            break;
    }
    // Neither the drift timer nor the status panels change here: a stored "hide coordinates"
    // leaves the panels' first texts in place until the user chooses it again.
    MirrorMarks();
}

// Reverses ApplyOptions: EMOVE 2 marks K7, and a marked K7 gives 2 again. A group with no mark
// leaves its field as the caller filled it.
void OptionsMenu::CollectOptions(OptionCodes& codes) const {
    if (items_.K6->isChecked())
        codes.EMOVE = 1;
    if (items_.K7->isChecked())
        codes.EMOVE = 2;
    if (items_.K8->isChecked())
        codes.EMOVE = 3;
    if (items_.K9->isChecked())
        codes.ZAHYO = 1;
    if (items_.K12->isChecked())
        codes.ZAHYO = 4;
    if (items_.K14->isChecked())
        codes.CHARGE = 1;
    if (items_.K15->isChecked())
        codes.CHARGE = 2;
    if (items_.K17->isChecked())
        codes.SOUND = 1;
    if (items_.K18->isChecked())
        codes.SOUND = 2;
    if (items_.K19->isChecked())
        codes.SOUND = 3;
}

// Reads the marks, not the record, so the mark must be set before the call. With K7 marked the
// interval is 2000; with no movement item marked nothing is sent.
void OptionsMenu::ApplyMoveOption() {
    if (items_.K6->isChecked())
        outputs_.SetDriftInterval(0);
    if (items_.K7->isChecked())
        outputs_.SetDriftInterval(2000);
    if (items_.K8->isChecked())
        outputs_.SetDriftInterval(1000);
}

void OptionsMenu::K6Click() {
    MarkMovement(items_.K6, items_.K7, items_.K8);
    ApplyMoveOption();
}

void OptionsMenu::K7Click() {
    MarkMovement(items_.K7, items_.K6, items_.K8);
    ApplyMoveOption();
}

void OptionsMenu::K8Click() {
    MarkMovement(items_.K8, items_.K7, items_.K6);
    ApplyMoveOption();
}

// Showing coordinates again writes nothing now: they come back with the next refresh.
void OptionsMenu::K9Click() {
    CheckItem(items_.K9);
}

void OptionsMenu::K12Click() {
    CheckItem(items_.K12);
    // Emptied even when "hide" was already chosen.
    outputs_.SetCoords("", "");
}

void OptionsMenu::K14Click() {
    CheckItem(items_.K14);
}
void OptionsMenu::K15Click() {
    CheckItem(items_.K15);
}
void OptionsMenu::K17Click() {
    CheckItem(items_.K17);
}
void OptionsMenu::K18Click() {
    CheckItem(items_.K18);
}
void OptionsMenu::K19Click() {
    CheckItem(items_.K19);
}

// Clears the other two by hand, because MirrorMarks and ApplyMoveOption test the three items in
// turn and a second mark left on could override the chosen one.
void OptionsMenu::MarkMovement(QAction* chosen, QAction* other1, QAction* other2) {
    chosen->setChecked(true);
    other1->setChecked(false);
    other2->setChecked(false);
    MirrorMarks();
}

// Sets one mark and clears none; the other items of the option must lose theirs through the way
// the actions are grouped.
void OptionsMenu::CheckItem(QAction* item) {
    item->setChecked(true);
    MirrorMarks();
}

// Movement and loudness keep their last value when their group has no mark, whereas the two
// booleans are rewritten on each call.
void OptionsMenu::MirrorMarks() {
    if (items_.K6->isChecked())
        options_.Movement = rules::MovementOption::Still;
    if (items_.K7->isChecked())
        options_.Movement = rules::MovementOption::Little;
    if (items_.K8->isChecked())
        options_.Movement = rules::MovementOption::Closing;
    options_.ShowCoordinates = items_.K9->isChecked();
    // Inverted: K14 marked, code 1, means no charge is needed. Without that mark a charge is
    // required, even if K15 is unmarked too.
    options_.ChargeRequired = !items_.K14->isChecked();
    if (items_.K17->isChecked())
        options_.Loudness = rules::LoudnessOption::Loud;
    if (items_.K18->isChecked())
        options_.Loudness = rules::LoudnessOption::Normal;
    if (items_.K19->isChecked())
        options_.Loudness = rules::LoudnessOption::Quiet;
}

}  // namespace game
