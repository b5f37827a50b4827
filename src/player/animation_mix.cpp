/*
 * Adjusts the states of named clips in a model's Animation when a component starts: one component
 * adds a mixing transform for a bone, the other writes a playback speed. Each has a content rule
 * that reads the same fields and reports gaps without changing anything, while its start() looks
 * everything up again and logs what it can't do. Clips are matched by name, so an entry takes
 * effect just when the model's Animation has a state of that name. The two differ on unassigned
 * entries: the mix ends its list there, the speed setter steps over them.
 */
#include "player/animation_mix.h"

#include <string>
#include <string_view>

#include "game_common/content_rules.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"

namespace outrider {

namespace {

// Whether `animation` holds a clip of that name (read from its fields: rules change nothing).
bool holdsClip(const engine::Animation& animation, std::string_view clip) {
    // `clip` is a field apart from `clips`, so a name found in just one of them still counts as
    // held.
    if (animation.clip.name == clip) return true;
    for (const engine::AnimationClip& c : animation.clips)
        if (c.name == clip) return true;
    return false;
}

// The model that plays the mix: `mainModel`, else the main model of the CharacterStatus beside.
engine::GameObject* mixModel(const UpperBodyAnimationMixC& self) {
    // start() stores this fallback in `mainModel`; a rule gets a const component, so the same
    // choice is worked out here without storing it.
    if (self.mainModel) return self.mainModel.get();
    const auto* status = self.getComponent<engine::CharacterStatus>();
    return status ? status->mainModel.get() : nullptr;
}

// Reports the clips of `field` that `model`'s Animation does not hold (up to `count` entries).
void checkClipsOnModel(const std::vector<engine::AnimationClip>& clips, std::size_t count,
                       const engine::GameObject& model, std::string_view field,
                       engine::RuleReport& report) {
    // Without an Animation no name can be compared, so one problem stands for the whole list
    // instead of a warning per clip.
    const auto* animation = model.getComponent<engine::Animation>();
    if (!animation) {
        report.problem("", "the model '" + model.name() + "' has no Animation to play the clips");
        return;
    }
    // `count` lets the mix check just the entries it reaches. Unassigned entries are passed over
    // here because the callers deal with them in their own way.
    for (std::size_t i = 0; i < count && i < clips.size(); ++i)
        if (clips[i].assigned() && !holdsClip(*animation, clips[i].name))
            report.warning(rules::elementPath(field, i), "the Animation of '" + model.name() +
                                                             "' has no clip '" + clips[i].name +
                                                             "'; it is skipped");
}

// Content rule: what the mix needs once it has a clip to restrict, and the entries it never
// reaches (it stops at the first unassigned one).
void checkUpperBodyMix(const UpperBodyAnimationMixC& self, engine::RuleReport& report) {
    // `used` is the length of the leading run of assigned clips, the part start() works through.
    // With walk, run, a gap, then jump, it is 2; the scan below begins at index 3 and warns about
    // jump.
    std::size_t used = 0;
    while (used < self.animationFile.size() && self.animationFile[used].assigned()) ++used;
    for (std::size_t i = used + 1; i < self.animationFile.size(); ++i)
        if (self.animationFile[i].assigned()) {
            report.warning(rules::elementPath("animationFile", i),
                           "comes after an unassigned entry, where the mix stops; it is never "
                           "restricted to the upper body");
            // One warning is enough, since filling the gap is what brings the later entries into
            // reach.
            break;
        }
    // With no clip to restrict, start() returns before it needs a bone or a model, so neither is
    // asked for here.
    if (used == 0) return;
    rules::assigned(self.upperBody, "upperBody", report);
    const engine::GameObject* model = mixModel(self);
    if (!model) {
        // The two messages tell apart a missing CharacterStatus and one that is there but names no
        // model, as the remedy differs.
        if (!self.mainModel && !self.getComponent<engine::CharacterStatus>())
            report.problem("mainModel",
                           "not assigned, and there is no CharacterStatus beside "
                           "it to take the main model from");
        else if (!self.mainModel)
            report.problem("mainModel",
                           "not assigned, and the CharacterStatus beside it has "
                           "no mainModel either");
        return;
    }
    checkClipsOnModel(self.animationFile, used, *model, "animationFile", report);
}

void checkAnimationSpeed(const SetAnimationSpeedC& self, engine::RuleReport& report) {
    // The checks further down dereference `model`, so an unassigned one must end the rule here.
    if (!rules::assigned(self.model, "model", report)) return;
    for (std::size_t i = 0; i < self.animations.size(); ++i)
        if (!self.animations[i].assigned())
            report.warning(rules::elementPath("animations", i), "not assigned; it is skipped");
    // The full size is passed because a gap doesn't end this list: start() goes on to the entries
    // after it.
    checkClipsOnModel(self.animations, self.animations.size(), *self.model, "animations", report);
}

}  // namespace

void UpperBodyAnimationMixC::describe(engine::TypeInfo<UpperBodyAnimationMixC>& t) {
    t.name("UpperBodyAnimationMixC")
        .field("mainModel", &UpperBodyAnimationMixC::mainModel)
        .field("upperBody", &UpperBodyAnimationMixC::upperBody)
        .field("animationFile", &UpperBodyAnimationMixC::animationFile)
        .rule(checkUpperBodyMix);
}

// Settles the model first, then returns at the first missing piece, so at most one of the set-up
// warnings is written. The model taken from the CharacterStatus is kept in `mainModel`, even when
// there turns out to be no clip to restrict.
void UpperBodyAnimationMixC::start() {
    if (!mainModel) {
        if (const auto* status = getComponent<engine::CharacterStatus>())
            mainModel = status->mainModel;
    }
    // A list that is empty or starts with an unassigned entry, as the default one does, means
    // there is nothing to do, so this return is silent.
    if (animationFile.empty() || !animationFile.front().assigned()) return;

    engine::Log& log = engine().log();
    const std::string who = "UpperBodyAnimationMixC on '" + name() + "'";
    engine::GameObject* model = mainModel.get();
    if (!model) {
        log.warning(who +
                    " has no main model (mainModel, or the mainModel of a CharacterStatus "
                    "beside it); no clip is restricted");
        return;
    }
    auto* animation = model->getComponent<engine::Animation>();
    if (!animation) {
        log.warning(who + ": the model '" + model->name() +
                    "' has no Animation; no clip is restricted");
        return;
    }
    engine::Transform* bone = upperBody.get();
    if (!bone) {
        log.warning(who + " has no upperBody bone; no clip is restricted");
        return;
    }
    for (const engine::AnimationClip& clip : animationFile) {
        // The first unassigned entry ends the mix; clips after it keep playing on the whole model
        // as far as this component is concerned.
        if (!clip.assigned()) break;
        if (engine::AnimationState* state = animation->state(clip.name))
            state->addMixingTransform(*bone, true);
        else
            log.warning(who + ": the Animation of '" + model->name() + "' has no clip '" +
                        clip.name + "'; it is skipped");
    }
}

void SetAnimationSpeedC::describe(engine::TypeInfo<SetAnimationSpeedC>& t) {
    t.name("SetAnimationSpeedC")
        .field("model", &SetAnimationSpeedC::model)
        .field("animations", &SetAnimationSpeedC::animations)
        .field("speed", &SetAnimationSpeedC::speed)
        .rule(checkAnimationSpeed);
}

// Writes `speed` into the state of each assigned clip once. Changing the field afterwards does not
// reach the states unless this runs again.
void SetAnimationSpeedC::start() {
    engine::Log& log = engine().log();
    engine::GameObject* target = model.get();
    if (!target) {
        log.info("Please assign the model");
        return;
    }
    const std::string who = "SetAnimationSpeedC on '" + name() + "'";
    auto* animation = target->getComponent<engine::Animation>();
    if (!animation) {
        log.warning(who + ": the model '" + target->name() + "' has no Animation; no speed is set");
        return;
    }
    // Walks by index so that the message can name the entry's position; a gap or an unknown clip
    // costs just that entry.
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const engine::AnimationClip& clip = animations[i];
        if (!clip.assigned()) {
            log.warning(who + ": animations/" + std::to_string(i) + " is not assigned; skipped");
            continue;
        }
        // The value is assigned, not multiplied in: with 1.5 the state ends at 1.5 whatever it
        // held before, and a clip listed twice gives the same result.
        if (engine::AnimationState* state = animation->state(clip.name))
            state->speed = speed;
        else
            log.warning(who + ": the Animation of '" + target->name() + "' has no clip '" +
                        clip.name + "'; skipped");
    }
}

}  // namespace outrider
