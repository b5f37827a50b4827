/*
 * The cover is worked out on demand from a base value, a base time and a queue of requests laid
 * end to end, so no per-frame step advances a fade. cover() and busy() walk that queue without
 * changing it, while settle() folds finished requests into the base. New requests and drawing
 * settle first, which keeps the queue short. Requests, cancel() and setCover() also initialise the
 * timeline, so they may come before awake().
 */
#include "platform/packages/fader/screen_fader.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/gui.h"

namespace engine {

void ScreenFader::describe(TypeInfo<ScreenFader>& t) {
    t.name("ScreenFader")
        .field("color", &ScreenFader::color)
        .field("startCovered", &ScreenFader::startCovered)
        .field("useUnscaledTime", &ScreenFader::useUnscaledTime)
        .method("fadeIn", &ScreenFader::fadeIn)
        .method("fadeOut", &ScreenFader::fadeOut);
}

double ScreenFader::clockNow(bool unscaled) const {
    const Time& time = engine().time();
    return unscaled ? time.unscaledTime() : time.frameTime();
}

double ScreenFader::now() const {
    return clockNow(timelineUnscaled_);
}

void ScreenFader::initialise() {
    if (initialised_) return;
    initialised_ = true;
    base_ = startCovered ? 1.f : 0.f;
    // Chosen before now() is called, because now() reads this flag to pick its clock.
    timelineUnscaled_ = useUnscaledTime;
    baseTime_ = now();
}

void ScreenFader::awake() {
    initialise();
}

void ScreenFader::settle(double t) {
    std::size_t done = 0;
    for (const Request& r : queue_) {
        const double end = baseTime_ + r.duration;
        // Requests run in order, so the first unfinished one ends the walk. With base 0 at 10 s
        // and a 1 s fadeIn then a 1 s fadeOut, settling at 11.3 leaves base 1 at 11 and a cover of
        // 0.7.
        if (t + kTimeEpsilon < end) break;
        base_ = r.target;
        baseTime_ = end;  // the next one begins exactly where this one ended
        ++done;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
}

void ScreenFader::request(float target, float seconds) {
    initialise();
    // Settles on the clock the queue was timed with; switching clocks while requests remain would
    // make baseTime_ meaningless.
    settle(now());
    if (queue_.empty()) {  // idle: this one begins now, on the clock the fader is set to
        timelineUnscaled_ = useUnscaledTime;
        baseTime_ = now();
    }
    // Negative and NaN durations fail the comparison and become 0.
    queue_.push_back({target, seconds > 0 ? static_cast<double>(seconds) : 0.0});
}

void ScreenFader::fadeIn(float seconds) {
    request(1.f, seconds);
}
void ScreenFader::fadeOut(float seconds) {
    request(0.f, seconds);
}

void ScreenFader::cancel() {
    initialise();
    // Read before the queue is cleared, since a cover in mid-fade depends on it.
    const float c = cover();
    queue_.clear();
    base_ = c;
    baseTime_ = now();
}

void ScreenFader::setCover(float c) {
    initialise();
    queue_.clear();
    base_ = c > 0 ? std::min(c, 1.f) : 0.f;
    baseTime_ = now();
}

float ScreenFader::cover() const {
    if (!initialised_) return startCovered ? 1.f : 0.f;
    const double t = now();
    float c = base_;
    double start = baseTime_;
    for (const Request& r : queue_) {
        const double end = start + r.duration;
        if (t + kTimeEpsilon >= end) {
            c = r.target;
            start = end;
            continue;
        }
        // The previous request may count as over up to kTimeEpsilon early, so t - start can be
        // slightly negative; the clamp absorbs that.
        const double k = std::clamp((t - start) / r.duration, 0.0, 1.0);
        return static_cast<float>(c + (r.target - c) * k);
    }
    return c;
}

bool ScreenFader::busy() const {
    if (!initialised_ || queue_.empty()) return false;
    double end = baseTime_;
    for (const Request& r : queue_) end += r.duration;
    return now() + kTimeEpsilon < end;
}

void ScreenFader::onGUI(Gui& gui) {
    settle(now());
    const float c = cover();
    if (c <= 0) return;
    glm::vec4 shade = color;
    shade.a *= c;
    gui.drawCover(Rect{0.f, 0.f, static_cast<float>(gui.screenWidth()),
                       static_cast<float>(gui.screenHeight())},
                  shade);
}

ScreenFader& ScreenFader::findOrSpawn(Engine& engine, const GameObject* faderTemplate) {
    if (ScreenFader* present = engine.findObjectOfType<ScreenFader>()) return *present;
    // Checked before copying, so the lookup in the copy has a fader to find.
    if (faderTemplate && faderTemplate->getComponentInChildren<ScreenFader>(true)) {
        GameObject& copy = engine.instantiate(*faderTemplate);
        copy.setActive(true);  // a template is often kept inactive; its copy must show
        return *copy.getComponentInChildren<ScreenFader>(true);
    }
    if (faderTemplate)
        engine.log().warning("fader: the template '" + faderTemplate->name() +
                             "' has no ScreenFader; made a default screen fader");
    else
        engine.log().warning(
            "fader: no screen fader in the scene and no template; made a default screen fader");
    return engine.createObject("ScreenFader").addComponent<ScreenFader>();
}

}  // namespace engine
