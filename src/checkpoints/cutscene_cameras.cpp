/*
 * Drives two cameras: a cutscene rig that takes over the screen, and a plain orbit around a point.
 * The rig's onEnable and onDisable form a pair, sharing the record of what was hidden so that the
 * same things come back. Its update works out a path position by style, then may show the camera
 * nearer the target; pathPosition_ and pulledIn_ carry the true path over to the next frame. Rule
 * checks report rigs whose set-up is incomplete.
 */
#include "checkpoints/cutscene_cameras.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game_common/content_rules.h"
#include "mission/hud_popup_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace outrider {

namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
// The sphere kept clear around a cutscene camera (a little more than its near plane), and the
// gap left in front of what it meets.
constexpr float kClearRadius = 0.35f;
constexpr float kClearMargin = 0.1f;

// Content rule: the rig is a camera, has something to aim at, and an Animated rig has the
// animator that moves it.
void checkCutscene(const LevelStartCutscene& self, engine::RuleReport& report) {
    const std::string who = "LevelStartCutscene on '" + self.gameObject().name() + "'";
    if (!self.getComponent<engine::Camera>())
        report.problem("", who + " has no Camera on its object, so nothing is seen through it");
    if (self.cutSceneType == CutSceneType::Animated && !self.getComponent<engine::Animator>())
        report.problem("cutSceneType", who + " is Animated but has no Animator to move it");
    if (!self.Target && !self.UsePlayerTarget)
        report.warning("Target", who +
                                     " has no Target and does not use the player: it neither "
                                     "turns nor moves");
    if (self.cutSceneType == CutSceneType::lerpBwd && self.transform().childCount() == 0)
        report.warning("cutSceneType",
                       who + " drifts toward its first child (lerpBwd) but has no child");
}

// Straight-line interpolation from `a` toward `b`; the factor is clamped to 0..1, as the usual
// engines do.
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

// Spherical interpolation of two position vectors: the direction turns through the angle
// between them about the origin while the length goes linearly from |a| to |b|.
glm::vec3 slerp(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no usable direction, and the division below would blow up,
    // so a straight line is used.
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    const glm::vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(da, db), -1.f, 1.f);
    const float angle = std::acos(cosine) * t;
    glm::vec3 across = db - da * cosine;  // the part of db square to da
    // Parallel vectors leave nothing square to da, and normalizing a zero vector gives NaN, so
    // both parallel cases are settled first.
    if (glm::length(across) < 1e-6f) {
        if (cosine > 0.f) return da * (la + (lb - la) * t);  // same direction
        // Opposite directions: any axis square to da will do.
        across = glm::cross(da, std::abs(da.y) < 0.99f ? kUp : glm::vec3(1.f, 0.f, 0.f));
    }
    across = glm::normalize(across);
    // Example: a = (2, 0, 0), b = (0, 0, 4) and t = 0.5 give an angle of 45 degrees and a length
    // of 3, so the result is about (2.12, 0, 2.12).
    return (da * std::cos(angle) + across * std::sin(angle)) * (la + (lb - la) * t);
}

void checkEventCamera(const EventCamera& self, engine::RuleReport& report) {
    rules::assigned(self.Target, "Target", report);
}

}  // namespace

// ---- LevelStartCutscene ----

void LevelStartCutscene::describe(engine::TypeInfo<LevelStartCutscene>& t) {
    t.name("LevelStartCutscene")
        .field("cutSceneType", &LevelStartCutscene::cutSceneType)
        .field("Target", &LevelStartCutscene::Target)
        .field("Speed", &LevelStartCutscene::Speed)
        .field("StopDistance", &LevelStartCutscene::StopDistance)
        .field("UsePlayerTarget", &LevelStartCutscene::UsePlayerTarget)
        .field("UseLookAt", &LevelStartCutscene::UseLookAt)
        .field("IsSkipAble", &LevelStartCutscene::IsSkipAble)
        .field("offset", &LevelStartCutscene::offset)
        .rule(checkCutscene);
}

void LevelStartCutscene::start() {
    if (UsePlayerTarget) {
        if (engine::GameObject* player = engine().findWithTag("Player")) {
            // Without a tagged player, the Target set in the level stays. Target refers to the
            // live transform, so the shift below also moves the point the camera aims at.
            Target = player->transform();
            if (UseLookAt) player->transform().setPosition(player->transform().position() + offset);
        }
    }
    if (cutSceneType == CutSceneType::Animated) {
        if (engine::Animator* animator = getComponent<engine::Animator>())
            animator->setEnabled(true);
    }
    if (!Target)
        engine().log().info("LevelStartCutscene on '" + name() +
                            "' has no Target: it does not turn or move");
}

void LevelStartCutscene::onEnable() {
    pulledIn_ = false;
    for (engine::Camera* inset : engine::Camera::insets(engine())) {
        inset->setEnabled(false);
        // Kept as references because a camera may be gone by the time onDisable turns them back
        // on.
        hiddenInsets_.emplace_back(*inset);
    }
    HUD_PopupManager* hud = HUD_PopupManager::find(engine());
    if (!hud) return;
    // Only a canvas that was on is recorded in hidHud_, so a HUD already hidden by something else
    // stays hidden afterwards.
    if (engine::Canvas* c = hud->HUD.get(); c && c->enabled()) {
        c->setEnabled(false);
        hidHud_ = true;
    }
    if (engine::Button* button = hud->CutSceneSkip.get(); button && IsSkipAble) {
        button->gameObject().setActive(true);
        // The listener stays on the button after a disable, so listening_ keeps the next enable
        // from adding a second one.
        if (!listening_) {
            // The button can outlive this rig, so the listener holds a reference and ignores
            // presses once the rig is gone or switched off.
            engine::Ref<LevelStartCutscene> self(*this);
            button->onClick.addListener([self] {
                if (LevelStartCutscene* rig = self.get(); rig && rig->isActiveAndEnabled())
                    rig->skip();
            });
            listening_ = true;
        }
    }
}

void LevelStartCutscene::onDisable() {
    // Leaves the rig on its path and not at the pulled-in spot, so a later enable continues from
    // there.
    if (pulledIn_) transform().setPosition(pathPosition_);
    pulledIn_ = false;
    for (const engine::Ref<engine::Camera>& inset : hiddenInsets_)
        if (engine::Camera* c = inset.get()) c->setEnabled(true);
    hiddenInsets_.clear();
    HUD_PopupManager* hud = HUD_PopupManager::find(engine());
    if (!hud) return;
    if (engine::Canvas* c = hud->HUD.get(); c && hidHud_) c->setEnabled(true);
    hidHud_ = false;
    if (engine::Button* button = hud->CutSceneSkip.get(); button && IsSkipAble)
        button->gameObject().setActive(false);
}

void LevelStartCutscene::skip() {
    if (auto* camera = getComponent<engine::Camera>()) camera->setEnabled(false);
    // Disabling the component leads to onDisable, which brings back the HUD and the insets; the
    // camera is a separate component and needs its own switch.
    setEnabled(false);
}

void LevelStartCutscene::update() {
    engine::Transform& self = transform();
    if (pulledIn_) self.setPosition(pathPosition_);  // the style goes on from its own path
    pulledIn_ = false;
    // A share of the remaining way, not a fixed step: Speed 5 at 0.02 s gives 0.01, so from 10
    // units away lerpFwd moves 0.1, and less on each following frame.
    const float factor = cutsceneLerpFactor(Speed, engine().time().deltaTime());
    engine::Transform* target = Target.get();
    if (target) self.lookAt(target->position());

    switch (cutSceneType) {
        case CutSceneType::none:
        case CutSceneType::Animated:
            break;
        case CutSceneType::lerpFwd:
            if (target && glm::distance(self.position(), target->position()) > StopDistance)
                self.setPosition(lerp(self.position(), target->position(), factor));
            break;
        case CutSceneType::lerpBwd:
            // The child moves with the camera, so this is a steady drift in its direction.
            if (engine::Transform* child = self.child(0))
                self.setPosition(lerp(self.position(), child->position(), factor));
            break;
        case CutSceneType::slerp:
            if (target && glm::distance(self.position(), target->position()) > StopDistance)
                self.setPosition(slerp(self.position(), target->position(), factor));
            break;
        case CutSceneType::rotateAround:
            // Speed 3 gives 30 degrees a second, a full circle in 12 seconds.
            if (target)
                self.rotateAround(target->position(), kUp,
                                  Speed * 10.f * engine().time().deltaTime());
            break;
    }

    // Nothing solid between the target and the camera: shown in front of it instead.
    const engine::Physics* physics = engine().findService<engine::Physics>();
    if (!target || !physics || cutSceneType == CutSceneType::Animated) return;
    const glm::vec3 from = target->position() + kUp;  // above the ground it stands on
    const glm::vec3 toCamera = self.position() - from;
    const float reach = glm::length(toCamera);
    // The division by reach below needs a length that is not zero.
    if (reach < 1e-3f) return;
    const engine::Transform& targetRoot = target->root();
    // Matches by root, so a collider anywhere in the target's hierarchy counts as the target, even
    // when Target itself is a child object.
    auto targets = [&targetRoot](const engine::Collider& c) {
        const engine::Transform& t = c.gameObject().transform();
        return &t == &targetRoot || t.isChildOf(targetRoot);
    };
    const auto hit = physics->sphereCast(from, kClearRadius, toCamera, reach,
                                         engine::QueryTriggers::Ignore, targets);
    if (!hit) return;
    pathPosition_ = self.position();
    pulledIn_ = true;
    // With a hit at distance 4 the camera goes 3.9 along the line from the raised point; a hit
    // nearer than the margin puts it at that point and not on its far side.
    self.setPosition(from + toCamera / reach * std::max(0.f, hit->distance - kClearMargin));
    // The line runs to a point above the target, so moving along it changes the angle to the
    // target and the aim must be taken again.
    self.lookAt(target->position());
}

// ---- EventCamera ----

void EventCamera::describe(engine::TypeInfo<EventCamera>& t) {
    t.name("EventCamera")
        .field("StartPoint", &EventCamera::StartPoint)
        .field("Target", &EventCamera::Target)
        .field("Offset", &EventCamera::Offset)
        .field("RotateSpeed", &EventCamera::RotateSpeed)
        .rule(checkEventCamera);
}

void EventCamera::start() {
    if (engine::Transform* startPoint = StartPoint.get()) {
        transform().setPosition(startPoint->position());
        transform().setRotation(startPoint->rotation());
    }
}

void EventCamera::update() {
    engine::Transform* target = Target.get();
    if (!target) return;
    const glm::vec3 centre = target->position() + Offset;
    // Degrees per frame, scaled by the time scale and not by the frame time.
    const float degrees = RotateSpeed * static_cast<float>(engine().time().timeScale());
    // A moving target does not carry the camera along: the orbit radius is whatever distance the
    // camera has this frame. Aiming comes after the move so that it fits the new position.
    transform().rotateAround(centre, {0.f, 1.f, 0.f}, degrees);
    transform().lookAt(centre);
}

}  // namespace outrider
