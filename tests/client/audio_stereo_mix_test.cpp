/*
 * Checks the arithmetic that turns a listener pose and a source position into a gain and two side
 * levels, and a volume into a mixer level, with no audio device.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "client/audio/stereo_mix.h"

namespace {

using client::ListenerPose;

TEST(AudioStereoMix, PansByTheListenersRightAndFadesWithDistance) {
    // Half a turn about the up axis, which puts world +x on the listener's left.
    const glm::quat facingBack = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    struct Case {
        const char* what;
        ListenerPose listener;
        glm::vec3 source;
        float gain, left, right;
    };
    // Gain is full up to 4 m and then falls as 4 / distance: at 8 m it is 0.5. A source fully to
    // one side leaves 0.4 in the far ear.
    const Case cases[] = {
        {"at the ears", {}, {0, 0, 0}, 1, 1, 1},
        {"ahead, near", {}, {0, 0, 3}, 1, 1, 1},
        {"ahead, far", {}, {0, 0, 8}, 0.5f, 1, 1},
        {"to the right", {}, {2, 0, 0}, 1, 0.4f, 1},
        {"to the left", {}, {-2, 0, 0}, 1, 1, 0.4f},
        {"right of a listener facing back", {{0, 0, 0}, facingBack}, {2, 0, 0}, 1, 1, 0.4f},
        {"beside a moved listener", {{10, 0, 0}, {1, 0, 0, 0}}, {10, 0, 2}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const client::StereoMix m = client::stereoMix(c.listener, c.source);
        EXPECT_NEAR(m.gain, c.gain, 1e-4f) << c.what;
        EXPECT_NEAR(m.left, c.left, 1e-4f) << c.what;
        EXPECT_NEAR(m.right, c.right, 1e-4f) << c.what;
    }
}

TEST(AudioStereoMix, MixerVolumeIsCappedAndNonsenseIsSilence) {
    struct Case {
        float volume;
        int mixer;
    };
    // Comparisons with NaN are false, so an ordinary clamp may let it through; it must come out as
    // 0.
    const Case cases[] = {{0.f, 0},   {0.5f, 64}, {1.f, 128},
                          {2.f, 128}, {-1.f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(client::mixerVolume(c.volume), c.mixer) << c.volume;
}

}  // namespace
