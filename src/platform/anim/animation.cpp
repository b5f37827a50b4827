/*
 * Keeps one playback state per distinct clip name and advances its time and blend weight each
 * frame. Lookups and `update` first run `sync`, which brings `states_` in line with the clip list,
 * so a pointer to a state holds only until a sync after that list changes. `play`, `crossFade` and
 * `stop` set up the states; `update` then does the fading, looping and ending. States with the
 * same mixing set replace one another, while states with different sets run side by side.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/engine.h"

namespace engine {

namespace {

std::string shortNumber(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void AnimationClip::describe(TypeInfo<AnimationClip>& t) {
    t.name("AnimationClip")
        .field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop)
        .rule([](const AnimationClip& c, RuleReport& report) {
            if (!(c.length > 0))
                report.problem("length",
                               "a clip's length must be above 0, not " + shortNumber(c.length));
        });
}

// ---- states ----

void AnimationState::addMixingTransform(Transform& t, bool recursive) {
    // Evens up the two parallel lists first, a missing flag counting as recursive; otherwise the
    // flag pushed below could land beside the wrong transform. Adding a transform again only
    // changes its flag.
    mixingRecursive.resize(mixingTransforms.size(), true);
    for (std::size_t i = 0; i < mixingTransforms.size(); ++i) {
        if (mixingTransforms[i].get() == &t) {
            mixingRecursive[i] = recursive;
            return;
        }
    }
    mixingTransforms.emplace_back(t);
    mixingRecursive.push_back(recursive);
}

// An empty set means the state drives every transform, but a set whose entries are all null
// matches nothing, because they are skipped and the loop falls through to false.
bool AnimationState::mixes(const Transform& t) const {
    if (mixingTransforms.empty()) return true;
    for (std::size_t i = 0; i < mixingTransforms.size(); ++i) {
        const Transform* m = mixingTransforms[i].get();
        if (!m) continue;
        const bool recursive = i >= mixingRecursive.size() || mixingRecursive[i];
        if (m == &t || (recursive && t.isChildOf(*m))) return true;
    }
    return false;
}

// Order does not matter: {spine, head} equals {head, spine} when the flags agree. Two empty sets
// match; an empty and a filled one do not.
bool AnimationState::sharesMixingSet(const AnimationState& other) const {
    auto recursiveAt = [](const AnimationState& s, std::size_t i) {
        return i >= s.mixingRecursive.size() || s.mixingRecursive[i];
    };
    // Every entry of one is in the other with the same recursion, both ways.
    auto within = [&](const AnimationState& a, const AnimationState& b) {
        for (std::size_t i = 0; i < a.mixingTransforms.size(); ++i) {
            bool found = false;
            for (std::size_t j = 0; j < b.mixingTransforms.size() && !found; ++j)
                found = a.mixingTransforms[i] == b.mixingTransforms[j] &&
                        recursiveAt(a, i) == recursiveAt(b, j);
            if (!found) return false;
        }
        return true;
    };
    return within(*this, other) && within(other, *this);
}

// ---- the component ----

namespace {

// Calls `visit` on each clip that has a state, in state order: the assigned clips of `clips`
// (the first of a name), then the default clip when it is not among them.
template <class Visit>
void forEachStateClip(const std::vector<AnimationClip>& clips, const AnimationClip& fallback,
                      Visit&& visit) {
    auto seenBefore = [&](std::size_t end, const std::string& name) {
        for (std::size_t i = 0; i < end; ++i)
            if (clips[i].name == name) return true;
        return false;
    };
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].assigned() && !seenBefore(i, clips[i].name)) visit(clips[i]);
    if (fallback.assigned() && !seenBefore(clips.size(), fallback.name)) visit(fallback);
}

}  // namespace

void Animation::describe(TypeInfo<Animation>& t) {
    t.name("Animation")
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically);
}

// First tries to refresh in place, position by position; only a changed name or count forces a
// rebuild. With states walk and run but only walk left to visit, the names match yet n ends at 1
// against 2, so the count reveals the removal.
void Animation::sync() const {
    std::size_t n = 0;
    bool same = true;
    forEachStateClip(clips, clip, [&](const AnimationClip& c) {
        if (n < states_.size() && states_[n].name == c.name) {
            states_[n].length = c.length;
            states_[n].loop = c.loop;
        } else {
            same = false;
        }
        ++n;
    });
    if (same && n == states_.size()) return;

    std::vector<AnimationState> rebuilt;
    forEachStateClip(clips, clip, [&](const AnimationClip& c) {
        auto old = std::find_if(states_.begin(), states_.end(),
                                [&](const AnimationState& s) { return s.name == c.name; });
        // Moving the old state over by name lets a playing clip keep its time, weight and fade
        // while clips are added or reordered. Visited names are distinct, so no state is moved
        // from twice.
        AnimationState& s =
            old != states_.end() ? rebuilt.emplace_back(std::move(*old)) : rebuilt.emplace_back();
        s.name = c.name;
        s.length = c.length;
        s.loop = c.loop;
    });
    states_ = std::move(rebuilt);
}

AnimationState* Animation::find(std::string_view clipName) const {
    sync();
    for (AnimationState& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}

AnimationState* Animation::state(std::string_view clipName) {
    return find(clipName);
}

const AnimationState* Animation::state(std::string_view clipName) const {
    return find(clipName);
}

const std::vector<AnimationState>& Animation::states() const {
    sync();
    return states_;
}

std::string Animation::clipList() const {
    std::string out;
    for (const AnimationState& s : states_) out += (out.empty() ? "" : ", ") + s.name;
    return out.empty() ? "it has no clips" : "it has " + out;
}

// An empty name stands for the default clip. Null means the error has already been reported, so
// callers simply return.
AnimationState* Animation::known(const char* operation, std::string_view clipName) {
    if (clipName.empty()) {
        if (!clip.assigned()) {
            engine().reportError(this, operation, "no default clip is assigned");
            return nullptr;
        }
        clipName = clip.name;
    }
    AnimationState* s = find(clipName);
    if (!s)
        engine().reportError(this, operation,
                             "no clip '" + std::string(clipName) + "' (" + clipList() + ")");
    return s;
}

// A running state is left alone, so playing it again does not rewind it. Noting the start frame
// makes `update` skip that frame, so the clip does not advance before the next one.
void Animation::begin(AnimationState& s) {
    if (s.enabled) return;
    s.enabled = true;
    s.time = 0;
    s.startFrame_ = engine().time().frameCount();
}

// Leaves the time as it is: a clip that ran out keeps its end time, and callers that want a rewind
// set 0 themselves.
void Animation::halt(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.fadeRate_ = 0;
}

bool Animation::play(std::string_view clipName) {
    AnimationState* s = known("play", clipName);
    if (!s) return false;
    begin(*s);
    s->weight = 1;
    s->fadeRate_ = 0;
    for (AnimationState& other : states_) {
        if (&other != s && other.enabled && other.sharesMixingSet(*s)) {
            halt(other);
            other.time = 0;
        }
    }
    return true;
}

void Animation::crossFade(std::string_view clipName, float fadeLength) {
    if (!(fadeLength > 0)) {  // NaN too
        play(clipName);
        return;
    }
    AnimationState* s = known("crossFade", clipName);
    if (!s) return;
    if (!s->enabled) {
        begin(*s);
        s->weight = 0;
    }
    // The rate is weight per second for a full swing: a 0.5 s fade gives 2, so a state at weight
    // 0.6 is out after 0.3 s.
    const float rate = 1.f / fadeLength;
    s->fadeTarget_ = 1;
    s->fadeRate_ = rate;
    for (AnimationState& other : states_) {
        if (&other != s && other.enabled && other.sharesMixingSet(*s)) {
            other.fadeTarget_ = 0;
            other.fadeRate_ = rate;
        }
    }
}

// Here an empty name means every clip, not the default one.
void Animation::stop(std::string_view clipName) {
    if (clipName.empty()) {
        sync();
        for (AnimationState& s : states_) {
            halt(s);
            s.time = 0;
        }
        return;
    }
    if (AnimationState* s = known("stop", clipName)) {
        halt(*s);
        s->time = 0;
    }
}

bool Animation::isPlaying(std::string_view clipName) const {
    const AnimationState* s = find(clipName);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    sync();
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& s) { return s.enabled; });
}

void Animation::onEnable() {
    // Without the check, an object with no default clip would have `play` report an error.
    if (playAutomatically && clip.assigned()) play();
}

void Animation::update() {
    sync();
    const float dt = engine().time().deltaTime();
    const std::uint64_t frame = engine().time().frameCount();
    for (AnimationState& s : states_) {
        if (!s.enabled || s.startFrame_ == frame) continue;
        if (s.fadeRate_ > 0) {
            const float step = s.fadeRate_ * dt;
            // Clamping lands the weight exactly on the target, which lets the equality test below
            // end the fade.
            s.weight = s.fadeTarget_ > s.weight ? std::min(s.weight + step, s.fadeTarget_)
                                                : std::max(s.weight - step, s.fadeTarget_);
            if (s.weight == s.fadeTarget_) {
                s.fadeRate_ = 0;
                if (s.fadeTarget_ == 0) {
                    halt(s);
                    s.time = 0;
                    continue;
                }
            }
        }
        s.time += s.speed * dt;
        if (s.loop) {
            if (s.length > 0) {
                // With length 2, a time of 2.5 wraps to 0.5; running backwards, -0.5 stays
                // negative because fmod keeps the sign, and the next line lifts it to 1.5.
                s.time = std::fmod(s.time, s.length);
                if (s.time < 0) s.time += s.length;
            } else {
                s.time = 0;
            }
        } else if (s.speed >= 0 ? s.time >= s.length : s.time <= 0) {
            // The inner max covers a negative length, since std::clamp needs an upper bound no
            // lower than 0 here.
            s.time = std::clamp(s.time, 0.f, std::max(s.length, 0.f));
            halt(s);
        }
    }
}

}  // namespace engine
