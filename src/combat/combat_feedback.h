#pragma once
// CombatFeedbackC: what makes a fight readable. One in the gameplay scene (on an object of
// its own, with the AudioSource it plays on) watches the player and every character tagged
// `enemyTag`, and shows
//
// - the player bitten: a red edge round the screen that fades over `hurtSeconds`, and
//   `hurtSound` once per bite;
// - an enemy hit: its shapes flash white for `flashSeconds`, and a small health bar floats
//   over it for `barSeconds` after its last hit;
// - enemies at a distance: a dark outline from `spotRange` metres (they stand out against
//   the grass), a bright one once inside `slingRange` (a stone reaches them);
// - a crosshair where the player's shots fly, while the fire button is held or an enemy is
//   in sling range, so the player can see what a stone will meet.
//
// It only reads the characters' health; it never changes combat. It owns the `outline` and
// `flash` of the shapes under each enemy (set every frame), so content gives enemies none. Hits are
// told apart from healing by the health going down between two frames. The fades count real
// seconds, so a bite taken just before a pause or the failure popup fades out as usual.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/ui/gui.h"

namespace engine {
class CharacterStatus;
}

namespace outrider {

class CombatFeedbackC : public engine::Behaviour {
public:
    std::string enemyTag = "Enemy";
    std::string fireButton = "Fire1";
    engine::Ref<engine::AudioSource> soundSource;
    engine::AudioClip hurtSound;
    float slingRange = 30.f;  // how far a sling stone flies
    float spotRange = 60.f;
    float hurtSeconds = 0.7f;
    float flashSeconds = 0.18f;
    float barSeconds = 3.f;
    float barHeight = 1.7f;  // metres over an enemy's origin where its health bar floats
    glm::vec4 spotOutline{0.08f, 0.07f, 0.06f, 1.f};
    glm::vec4 inRangeOutline{1.f, 0.78f, 0.15f, 1.f};

    void update() override;
    void onGUI(engine::Gui& gui) override;

    // What a test or the GUI reads: how strong the red edge is now (0..1), whether the
    // crosshair shows, and the enemies whose health bar shows.
    float hurtStrength() const;
    bool crosshairShown() const { return crosshair_; }
    struct Bar {
        glm::vec3 anchor{0.f};  // world point the bar floats at
        float health = 0.f;     // 0..1 of the enemy's maximum
    };
    const std::vector<Bar>& healthBars() const { return bars_; }

    static void describe(engine::TypeInfo<CombatFeedbackC>& t);

private:
    struct Watched {
        engine::Ref<engine::CharacterStatus> status;
        int lastHealth = 0;
        double hitAt = -1e9;  // unscaled seconds
        bool seen = false;    // still tagged and live this frame
    };

    void watchPlayer(double now);
    void watchEnemies(double now, const engine::GameObject* player);
    void lookOfEnemy(Watched& enemy, double now, float distance);
    void aim(const engine::GameObject* player);
    double now() const;

    engine::Ref<engine::CharacterStatus> player_;
    int playerHealth_ = 0;
    double hurtAt_ = -1e9;
    std::vector<Watched> enemies_;
    std::vector<Bar> bars_;
    bool crosshair_ = false;
    glm::vec3 aimPoint_{0.f};
};

}  // namespace outrider
