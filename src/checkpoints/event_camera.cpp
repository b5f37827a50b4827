/*
 * Orbits its object around a point offset from Target and aims it there, after start has
 * optionally copied a starting pose. The distance kept is whatever lies between that pose and the
 * centre.
 */
#include "checkpoints/event_camera.h"

#include "checkpoints/level_start_cutscene.h"
#include "game_common/content_rules.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

void checkEventCamera(const EventCamera& self, engine::RuleReport& report) {
    rules::assigned(self.Target, "Target", report);
}

}  // namespace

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
    // Recomputed each frame, so the orbit centre follows a moving Target.
    const glm::vec3 centre = target->position() + Offset;
    // Degrees per frame, scaled by the time scale and not by the frame time.
    const float degrees = RotateSpeed * static_cast<float>(engine().time().timeScale());
    transform().rotateAround(centre, {0.f, 1.f, 0.f}, degrees);
    // Aimed after the move, since the direction to the centre depends on the new position.
    transform().lookAt(centre);
}

}  // namespace outrider
