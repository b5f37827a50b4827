#pragma once
// ArrowPointer: the direction arrow over the player. Every frame it turns its object so that
// its forward axis points at the active checkpoint (the active object tagged "CP", which every
// checkpoint gives itself when it starts), world up kept up. With no such object it keeps the
// rotation it has.
#include "platform/core/behaviour.h"

namespace outrider {

class ArrowPointer : public engine::Behaviour {
public:
    void update() override;

    static void describe(engine::TypeInfo<ArrowPointer>& t);
};

}  // namespace outrider
