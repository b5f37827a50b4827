#pragma once
// The driving settings a scene carries on one of its objects: which key gets the player in
// and out of a car, which controls the HUD shows (keyboard prompts or on-screen pedals), and
// whether a car left behind keeps its engine running. Game code reads them through
// `CarSettings::current`, so a scene without the component still gets sensible values.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/type_info.h"

namespace engine {

class Engine;

enum class ControllerType { Keyboard = 0, Mobile = 1 };
template <>
struct EnumNames<ControllerType> {
    static constexpr std::string_view names[] = {"Keyboard", "Mobile"};
};

class CarSettings final : public Component {
public:
    std::string enterExitKey = "f";
    ControllerType controllerType = ControllerType::Keyboard;
    bool keepEnginesAlive = false;

    // The scene's settings (the first CarSettings on any object, inactive ones included), or
    // one shared default instance when the scene has none. Read it where it is needed; do
    // not keep the reference past the current frame (the scene's component can go).
    static const CarSettings& current(const Engine& engine);

    static void describe(TypeInfo<CarSettings>& t);
};

}  // namespace engine
