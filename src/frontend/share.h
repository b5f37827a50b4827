#pragma once
// The main menu's share button: offers the app to friends through Android's send intent,
// with the store page link in the subject (after a greeting) and alone in the text. The
// intent is started directly on the host activity, not through a chooser.
#include "platform/core/behaviour.h"

namespace outrider {

class share : public engine::Behaviour {
public:
    void shareus();

    static void describe(engine::TypeInfo<share>& t);
};

inline constexpr const char* kShareGreeting = "Hi Guys Download This Game At ";

}  // namespace outrider
