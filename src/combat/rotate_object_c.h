#pragma once
// RotateObjectC: spins its object at constant angular speeds about its own axes, every frame,
// as one Euler rotation (z, then x, then y) of speed x frame time. Scaled time, so a paused
// game stops it.
#include "platform/core/behaviour.h"

namespace outrider {

class RotateObjectC : public engine::Behaviour {
public:
    float rotateX = 0;  // degrees per second about the own x axis
    float rotateY = 5;  // about the own y axis
    float rotateZ = 0;  // about the own z axis

    void update() override;

    static void describe(engine::TypeInfo<RotateObjectC>& t);
};

}  // namespace outrider
