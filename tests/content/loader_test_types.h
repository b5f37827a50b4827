#pragma once
// Component and record types for the loader and checker tests: one field of every kind a
// scene file can fill, a record with a rule, and a component that counts clicks.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/content/asset_kinds.h"
#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"

namespace loadertest {

enum class Gait { Walk, Run, Fly };

}  // namespace loadertest

template <>
struct engine::EnumNames<loadertest::Gait> {
    static constexpr std::string_view names[] = {"Walk", "Run", "Fly"};
};

namespace loadertest {

using engine::Ref;
using engine::TypeInfo;

// A record inside a component's list, with a rule of its own.
struct Stage {
    std::string title;
    int number = 0;
    Ref<engine::GameObject> spawnPoint;
    std::vector<float> times;

    static void describe(TypeInfo<Stage>& t) {
        t.name("ProbeStage")
            .field("title", &Stage::title)
            .field("number", &Stage::number)
            .field("spawnPoint", &Stage::spawnPoint)
            .field("times", &Stage::times)
            .rule([](const Stage& s, engine::RuleReport& report) {
                if (s.title.empty()) report.problem("title", "a stage needs a title");
            });
    }
};

// One field of every kind; `untouched` is never given in the fixtures (defaults stay).
class Probe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label = "unset";
    glm::vec2 size{0.f};
    glm::vec3 offset{0.f};
    glm::vec4 tint{0.f};
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    Gait gait = Gait::Walk;
    Ref<engine::GameObject> other;
    Ref<engine::Transform> target;
    Ref<engine::Graphic> picture;  // a base type: Text and Image go in
    Ref<Probe> peer;
    Ref<engine::GameObject> spawns;  // a template
    engine::AudioClip sound;
    std::vector<Stage> stages;
    std::vector<Ref<engine::GameObject>> group;
    std::vector<std::vector<int>> grid;
    int untouched = 42;

    int pauses = 0;
    void OnPause() { ++pauses; }

    static void describe(TypeInfo<Probe>& t) {
        t.name("Probe")
            .field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("turn", &Probe::turn)
            .field("gait", &Probe::gait)
            .field("other", &Probe::other)
            .field("target", &Probe::target)
            .field("picture", &Probe::picture)
            .field("peer", &Probe::peer)
            .field("spawns", &Probe::spawns)
            .field("sound", &Probe::sound)
            .field("stages", &Probe::stages)
            .field("group", &Probe::group)
            .field("grid", &Probe::grid)
            .field("untouched", &Probe::untouched)
            .method("OnPause", &Probe::OnPause)
            .rule([](const Probe& p, engine::RuleReport& report) {
                if (p.label == "forbidden") report.problem("label", "'forbidden' is not a label");
            });
    }
};

// A plain component (not a behaviour) for the 'enabled' and wrong-target cases.
class Marker : public engine::Component {
public:
    int value = 0;
    static void describe(TypeInfo<Marker>& t) { t.name("Marker").field("value", &Marker::value); }
};

// The settings record of the checker tests.
struct ProbeSettings {
    int volume = 5;
    std::string title = "Outrider";
    static void describe(TypeInfo<ProbeSettings>& t) {
        t.name("ProbeSettings")
            .field("volume", &ProbeSettings::volume)
            .field("title", &ProbeSettings::title)
            .rule([](const ProbeSettings& s, engine::RuleReport& report) {
                if (s.volume > 10) report.problem("volume", "volume is at most 10");
            });
    }
};

inline void registerTypes() {
    engine::registerEngineTypes();
    engine::content::registerEngineAssetKinds();
    engine::TypeRegistry::global().add<Probe>();
    engine::TypeRegistry::global().add<Marker>();
    engine::TypeRegistry::global()
        .add<Stage>();  // findable, so that using it as a component is refused by name
}

}  // namespace loadertest
