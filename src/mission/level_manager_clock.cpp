// The clock's feedback: what a player sees and hears as the countdown runs low, runs out, or
// is set again by a new objective. None of it changes the countdown or its timings.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "mission/audio_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// The warning colours: a red that reads on the clock's dark panel and on the grass.
constexpr glm::vec4 kWarningText{1.f, 0.32f, 0.25f, 1.f};
constexpr glm::vec4 kWarningBar{0.95f, 0.22f, 0.15f, 1.f};
constexpr glm::vec4 kTimeUpColour{1.f, 0.35f, 0.28f, 1.f};
constexpr glm::vec4 kNoticeColour{1.f, 0.9f, 0.45f, 1.f};

}  // namespace

std::string LevelManager::clockNotice() const {
    const float t = std::max(0.f, objectiveFullTime_);
    const int minutes = static_cast<int>(t / 60.f);
    const int seconds = static_cast<int>(std::fmod(t, 60.f));
    return fmt::format("New time {} : {:02}", minutes, seconds);
}

void LevelManager::updateClockWarning() {
    HUD_PopupManager* hud = hudPopupManager.get();
    const bool warning =
        isTimeTrial && ObjectiveTimer > 0.f && ObjectiveTimer <= kClockWarningSeconds;
    if (warning != clockWarning_) {
        clockWarning_ = warning;
        if (hud && hud->TimeText) hud->TimeText->color = warning ? kWarningText : clockTextColour_;
        if (hud && hud->TimeBar) hud->TimeBar->color = warning ? kWarningBar : clockBarColour_;
    }
    if (!warning) return;
    // One tick as each whole second begins: 10 as the warning starts, ..., 1.
    const int second = static_cast<int>(std::ceil(ObjectiveTimer));
    if (second != lastTickSecond_) {
        lastTickSecond_ = second;
        if (AudioManager) AudioManager->PlaySound(AudioManager->Tick);
    }
}

void LevelManager::clockSet(bool newObjective) {
    // The clock starts over in its own colours; a new time under ten seconds turns them at
    // the next countdown step.
    lastTickSecond_ = -1;
    clockWarning_ = false;
    HUD_PopupManager* hud = hudPopupManager.get();
    if (hud && hud->TimeText) hud->TimeText->color = clockTextColour_;
    if (hud && hud->TimeBar) hud->TimeBar->color = clockBarColour_;
    // A new objective of a running timed level starts its own countdown: say so, or the
    // clock jumping back up reads as a fault.
    if (newObjective && isTimeTrial && hasStarted() && objectiveFullTime_ > 0.f)
        clockNoticeUntil_ = engine().time().frameTime() + kClockNoticeSeconds;
}

void LevelManager::onGUI(engine::Gui& gui) {
    const float scale = gui.heightScale();
    const float width = static_cast<float>(gui.screenWidth());
    if (timeUp_) {
        const float height = 160.f * scale;
        const engine::Rect band{0.f, gui.screenHeight() * 0.38f - height / 2, width, height};
        {
            const engine::Gui::Placing tint(gui, engine::GuiPlacement::Tint);
            gui.drawRect(band, {0.f, 0.f, 0.f, 0.45f});
        }
        gui.shadowedLabel(band, kTimeUpText, static_cast<int>(std::lround(96.f * scale)),
                          kTimeUpColour);
        return;
    }
    if (levelOver_ || engine().time().frameTime() >= clockNoticeUntil_) return;
    // Just under the clock panel (top centre, 40 + 90 reference pixels down, inside the HUD's
    // safe-area margin of about 32 more).
    const engine::Rect line{0.f, 172.f * scale, width, 56.f * scale};
    gui.shadowedLabel(line, clockNotice(), static_cast<int>(std::lround(36.f * scale)),
                      kNoticeColour);
}

}  // namespace outrider
