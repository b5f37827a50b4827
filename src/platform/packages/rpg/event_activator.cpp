/*
 * Hands a trigger on to an event sequence and enters the toolkit's types in the global registry.
 * The content rule and the runtime call look for a sequencer in the same two places, so a change
 * to one lookup belongs in both.
 */
#include "platform/packages/rpg/event_activator.h"

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/rpg/ai_mode_set.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/packages/rpg/fall_damage.h"
#include "platform/packages/rpg/follow_camera.h"
#include "platform/packages/rpg/player_attack.h"
#include "platform/packages/rpg/ui_master.h"

namespace engine {

namespace {

// Content rule: the activator has a sequence to begin, its own or one beside it.
void checkActivator(const EventActivator& self, RuleReport& report) {
    // The component lookup runs only when the field is unset; either source alone satisfies the
    // rule.
    if (!self.sequencer && !self.getComponent<EventSequencer>())
        report.problem("sequencer", "EventActivator on '" + self.gameObject().name() +
                                        "' has no sequencer and no EventSequencer beside it");
}

}  // namespace

void EventActivator::describe(TypeInfo<EventActivator>& t) {
    t.name("EventActivator")
        .field("sequencer", &EventActivator::sequencer)
        .method("ActivateTrigger", &EventActivator::ActivateTrigger)
        .rule(checkActivator);
}

void EventActivator::ActivateTrigger() {
    // Resolved afresh on each call, not cached; a set field wins over a sequencer on this object.
    EventSequencer* target = sequencer ? sequencer.get() : getComponent<EventSequencer>();
    if (!target) {
        engine().log().warning("EventActivator on '" + name() + "' has no sequencer to begin");
        return;
    }
    // Begin enters the first step before returning, so a sequence of only Call steps has already
    // run its `onFinished` calls by then.
    target->Begin();
}

void registerRpgTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<EventStep>();
    r.add<EventSequencer>();
    r.add<EventActivator>();
    // status
    r.add<CharacterStatus>();
    // A plain settings struct, registered in its own right beside the tracker that holds one as a
    // field.
    r.add<FallDamage>();
    r.add<FallDamageTracker>();
    r.add<UiMaster>();
    // bullets
    r.add<BombHit>();
    r.add<BulletStatus>();
    r.add<PlayerAttack>();
    r.add<FollowCamera>();
    // AI
    r.add<AiModeSet>();
    r.add<EnemyAI>();
    r.add<CompanionAI>();
}

}  // namespace engine
