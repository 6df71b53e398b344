// The options menu's behaviour: its twelve choices, the codes to marks and back, the movement
// choice applied to the drift timer and the sound choices to what is heard. The check marks are
// where the options live.
#pragma once

#include "desktop/OptionCodes.h"
#include "game/MainMenu.h"
#include "media/SoundOptions.h"
#include "rules/GameOptions.h"
#include "rules/GameOutputs.h"

namespace game {

class OptionsMenu {
public:
    // Wires the twelve option items to their handlers; options then always mirror the marks, and
    // the sound follows the volume and listening marks.
    OptionsMenu(const MainMenuItems& items, rules::GameOptions& options,
                rules::GameOutputs& outputs, media::SoundOptions& sound);

    // Stored codes to check marks, and the sound to them; an unknown code leaves its group's
    // mark as it is.
    void ApplyOptions(const desktop::OptionCodes& codes);
    // Check marks to codes; MOUSE, and a group without a mark, keep the codes given.
    void CollectOptions(desktop::OptionCodes& codes) const;
    // The drift interval of the marked movement: none, every 2000 ms or every 1000 ms.
    void ApplyMoveOption();

    void K6Click();
    void K7Click();
    void K8Click();
    void K9Click();
    void K12Click();
    void K14Click();
    void K15Click();
    void K17Click();
    void K18Click();
    void K19Click();
    void K26Click();
    void K27Click();

private:
    // What every click handler does: marks the item, mirrors the marks into the options and
    // runs the item's own action.
    void ChooseAndApply(QAction* chosen);
    // Marks the item and clears the other marks of its option.
    void Choose(QAction* chosen);
    // The options record follows the marks.
    void MirrorMarks();
    // What is heard follows the volume and listening options.
    void ApplySound();

    const MainMenuItems& items_;
    rules::GameOptions& options_;
    rules::GameOutputs& outputs_;
    media::SoundOptions& sound_;
};

}  // namespace game
