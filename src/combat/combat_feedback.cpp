/*
 * Turns health changes and distances into fight feedback: a red screen edge when the player is
 * hurt, flashes, outlines and health bars on enemies, and a crosshair. Hits are not reported to
 * it; each update compares health with the value remembered from the update before. The update
 * leaves its results in the bar list, the aim point and the time of the last hurt, and onGUI only
 * draws from them.
 */
#include "combat/combat_feedback.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "mission/hud_popup_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/player_attack.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_projection.h"

namespace outrider {

namespace {

constexpr const char* kPlayerTag = "Player";
// Shots fly straight ahead: an enemy within this cosine of the shot's heading is in the line.
constexpr float kInLineCosine = 0.97f;

// A whole of zero or less gives an empty bar instead of a division by zero; 30 of 120 gives 0.25,
// and health above the maximum stops at 1.
float fraction(int part, int whole) {
    return whole > 0 ? std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.f, 1.f)
                     : 0.f;
}

}  // namespace

void CombatFeedbackC::describe(engine::TypeInfo<CombatFeedbackC>& t) {
    t.name("CombatFeedbackC")
        .field("enemyTag", &CombatFeedbackC::enemyTag)
        .field("fireButton", &CombatFeedbackC::fireButton)
        .field("soundSource", &CombatFeedbackC::soundSource)
        .field("hurtSound", &CombatFeedbackC::hurtSound)
        .field("slingRange", &CombatFeedbackC::slingRange)
        .field("spotRange", &CombatFeedbackC::spotRange)
        .field("hurtSeconds", &CombatFeedbackC::hurtSeconds)
        .field("flashSeconds", &CombatFeedbackC::flashSeconds)
        .field("barSeconds", &CombatFeedbackC::barSeconds)
        .field("barHeight", &CombatFeedbackC::barHeight)
        .field("spotOutline", &CombatFeedbackC::spotOutline)
        .field("inRangeOutline", &CombatFeedbackC::inRangeOutline);
}

// Unscaled, so the fades run on at their normal pace while the game's time is slowed or paused.
double CombatFeedbackC::now() const {
    return engine().time().unscaledTime();
}

// Falls in a straight line from 1 at the hit to 0 after hurtSeconds: with 0.4 seconds set, it is
// 0.75 a tenth of a second after the hit.
float CombatFeedbackC::hurtStrength() const {
    if (hurtSeconds <= 0.f) return 0.f;
    return std::clamp(1.f - static_cast<float>(now() - hurtAt_) / hurtSeconds, 0.f, 1.f);
}

// The order matters: watchPlayer settles which player the other two measure from, and watchEnemies
// refreshes the list that aim searches.
void CombatFeedbackC::update() {
    const double t = now();
    watchPlayer(t);
    engine::GameObject* player = player_ ? &player_->gameObject() : nullptr;
    watchEnemies(t, player);
    aim(player);
}

void CombatFeedbackC::watchPlayer(double t) {
    engine::GameObject* object = engine().findWithTag(kPlayerTag);
    engine::CharacterStatus* status =
        object ? object->getComponent<engine::CharacterStatus>() : nullptr;
    if (!status) {
        // Forgetting the player here makes the next one found count as new, even if it is the same
        // one with less health.
        player_.reset();
        return;
    }
    // A new player (spawned, or back from the car) starts from the health it has.
    if (engine::Ref<engine::CharacterStatus>(status) == player_ && status->health < playerHealth_) {
        hurtAt_ = t;
        if (soundSource && hurtSound.assigned()) soundSource->playOneShot(hurtSound);
    }
    player_ = engine::Ref<engine::CharacterStatus>(status);
    // Stored on each update, so healing raises the mark that the next loss is measured against.
    playerHealth_ = status->health;
}

void CombatFeedbackC::watchEnemies(double t, const engine::GameObject* player) {
    // Entries are unmarked here, marked again when their enemy is found, and those left unmarked
    // are erased at the end, so the list does not keep enemies that are gone.
    for (Watched& w : enemies_) w.seen = false;
    bars_.clear();
    const glm::vec3 from = player ? player->transform().position() : glm::vec3(0.f);
    for (engine::GameObject* object : engine().findAllWithTag(enemyTag)) {
        auto* status = object->getComponent<engine::CharacterStatus>();
        if (!status) continue;
        const engine::Ref<engine::CharacterStatus> ref(status);
        auto found = std::find_if(enemies_.begin(), enemies_.end(),
                                  [&](const Watched& w) { return w.status == ref; });
        if (found == enemies_.end()) {
            // Starts from the present health, so an enemy first met already wounded does not flash
            // for it. The push may move the vector's storage, so the iterator is taken anew.
            enemies_.push_back({ref, status->health});
            found = enemies_.end() - 1;
        }
        if (status->health < found->lastHealth) found->hitAt = t;
        found->lastHealth = status->health;
        found->seen = true;
        const glm::vec3 at = object->transform().position();
        // Without a player there is nothing to measure from; the stand-off of one past spotRange
        // keeps the outlines off as long as slingRange is shorter than that.
        const float distance = player ? glm::distance(from, at) : spotRange + 1.f;
        lookOfEnemy(*found, t, distance);
        if (!status->dead && t - found->hitAt < barSeconds)
            bars_.push_back({at + glm::vec3(0.f, barHeight, 0.f),
                             fraction(status->health, status->totalMaxHealth())});
    }
    std::erase_if(enemies_, [](const Watched& w) { return !w.seen; });
}

// Writes flash and outline to every mesh under the enemy on each update, zeros included, which is
// what clears them once the hit has faded or the enemy is out of range.
void CombatFeedbackC::lookOfEnemy(Watched& enemy, double t, float distance) {
    const float sinceHit = static_cast<float>(t - enemy.hitAt);
    const float flash =
        flashSeconds > 0.f ? std::clamp(1.f - sinceHit / flashSeconds, 0.f, 1.f) : 0.f;
    // The sling range is tested first, so it wins where both hold: with ranges of 20 and 40, an
    // enemy at 15 gets inRangeOutline, one at 30 spotOutline and one at 50 none.
    const glm::vec4 outline = distance <= slingRange  ? inRangeOutline
                              : distance <= spotRange ? spotOutline
                                                      : glm::vec4(0.f);
    for (engine::MeshRenderer* mesh :
         enemy.status->gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
        mesh->flash = {1.f, 1.f, 1.f, 0.85f * flash};
        mesh->outline = outline;
    }
}

void CombatFeedbackC::aim(const engine::GameObject* player) {
    // Cleared first, so each early return below leaves the crosshair hidden.
    crosshair_ = false;
    if (!player || !player_ || player_->dead) return;
    // Paused, or the failure popup's slowed time: nothing to aim at.
    if (engine().time().timeScale() < 0.5) return;
    const auto* attack = player->getComponent<engine::PlayerAttack>();
    if (!attack) return;
    const glm::vec3 origin = attack->shotPosition();
    const glm::vec3 heading = attack->shotRotation() * glm::vec3(0.f, 0.f, 1.f);
    // The aim point rests at half the sling range, and only a nearer enemy in line pulls it in:
    // with a range of 20 it rests at 10, an enemy at 6 brings it to 6, and one at 15 leaves it.
    float reach = slingRange * 0.5f;
    bool enemyInRange = false;
    for (const Watched& w : enemies_) {
        if (!w.status || w.status->dead) continue;
        // Measured level with the shot: a stone flies flat.
        glm::vec3 target = w.status->transform().position();
        target.y = origin.y;
        const glm::vec3 to = target - origin;
        const float distance = glm::length(to);
        // The zero test also protects the division below, for an enemy exactly above or below the
        // shot's origin.
        if (distance > slingRange || distance <= 0.f) continue;
        // Counts enemies on all sides, so one behind the player shows the crosshair too.
        enemyInRange = true;
        // A cosine of 0.97 is a cone of about 14 degrees to each side of the heading.
        if (glm::dot(to / distance, heading) >= kInLineCosine) reach = std::min(reach, distance);
    }
    const auto* input = engine().findService<engine::Input>();
    const bool firing = input && input->getButton(fireButton);
    crosshair_ = firing || enemyInRange;
    aimPoint_ = origin + heading * reach;
}

void CombatFeedbackC::onGUI(engine::Gui& gui) {
    const float w = static_cast<float>(gui.screenWidth());
    const float h = static_cast<float>(gui.screenHeight());
    const float scale = gui.heightScale();

    // Drawn ahead of the popup check below, so the red edge shows even while a popup has the
    // screen.
    if (const float hurt = hurtStrength(); hurt > 0.f) {
        // Frames of growing depth laid over each other at the edge, so the red is strongest
        // at the very edge and fades towards the middle, which it never covers.
        constexpr int kSteps = 6;
        // The deepest frame reaches 0.11 of the screen's height, about 119 pixels of 1080, in six
        // equal steps.
        const float step = 0.11f * h / kSteps;
        const glm::vec4 red{0.85f, 0.04f, 0.02f, 0.13f * hurt};
        const engine::Gui::Placing tint(gui, engine::GuiPlacement::Tint);
        for (int i = 1; i <= kSteps; ++i) {
            const float t = step * static_cast<float>(i);
            gui.drawRect({0.f, 0.f, w, t}, red);
            gui.drawRect({0.f, h - t, w, t}, red);
            // The side strips start below the top strip and end above the bottom one, so no corner
            // is tinted twice within a frame.
            gui.drawRect({0.f, t, t, h - 2 * t}, red);
            gui.drawRect({w - t, t, t, h - 2 * t}, red);
        }
    }

    // The bars and the crosshair are for the fight; a popup over it has the screen.
    if (const HUD_PopupManager* hud = HUD_PopupManager::find(engine());
        hud && hud->popCanvasInUse())
        return;
    const engine::Camera* camera = engine::Camera::current(engine());
    if (!camera) return;
    const glm::vec2 screen{w, h};
    // The bars stand over wolves and the crosshair on the aim point: both move.
    const engine::Gui::Placing tracking(gui, engine::GuiPlacement::Tracking);

    for (const Bar& bar : bars_) {
        const auto at = engine::worldToScreen(*camera, bar.anchor, screen);
        if (!at || at->distance > spotRange * 1.5f) continue;
        // At scale 1 the bar is 90 by 12 pixels with a 2 pixel rim; the rim never gets thinner
        // than one pixel on small screens.
        const float bw = 90.f * scale, bh = 12.f * scale, edge = std::max(1.f, 2.f * scale);
        const float x = at->pixel.x - bw / 2, y = at->pixel.y - bh;
        gui.drawRect({x - edge, y - edge, bw + 2 * edge, bh + 2 * edge}, {0.f, 0.f, 0.f, 0.75f});
        gui.drawRect({x, y, bw, bh}, {0.35f, 0.08f, 0.06f, 0.9f});
        // Laid over the dark red backing, which stays visible as the lost part: a health of 0.25
        // fills 22.5 of 90 pixels.
        gui.drawRect({x, y, bw * bar.health, bh}, {0.95f, 0.25f, 0.18f, 1.f});
    }

    if (!crosshair_) return;
    const auto at = engine::worldToScreen(*camera, aimPoint_, screen);
    if (!at) return;
    // Four ticks round a gap and a dot, white with a dark rim so it reads on sky and grass.
    const glm::vec2 c = at->pixel;
    const float gap = 10.f * scale, len = 16.f * scale, thick = std::max(2.f, 4.f * scale);
    const float rim = std::max(1.f, 1.5f * scale);
    auto tick = [&](float x, float y, float tw, float th) {
        gui.drawRect({x - rim, y - rim, tw + 2 * rim, th + 2 * rim}, {0.f, 0.f, 0.f, 0.6f});
        gui.drawRect({x, y, tw, th}, {1.f, 1.f, 1.f, 0.95f});
    };
    // At scale 1 the left tick runs from 26 to 10 pixels left of the centre; the fifth call is the
    // dot, 4 by 4.
    tick(c.x - gap - len, c.y - thick / 2, len, thick);
    tick(c.x + gap, c.y - thick / 2, len, thick);
    tick(c.x - thick / 2, c.y - gap - len, thick, len);
    tick(c.x - thick / 2, c.y + gap, thick, len);
    tick(c.x - thick / 2, c.y - thick / 2, thick, thick);
}

}  // namespace outrider
