// The content rule of MeshRenderer, as the checker runs it: a shape the renderer cannot draw
// or a colour it cannot show is a problem at the field, naming the object.
#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace physicstest {
namespace {

using engine::MeshKind;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

struct Problems final : engine::RuleReport {
    std::vector<std::string> found;  // "where: message"
    void warning(std::string_view where, std::string message) override {
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        found.push_back(std::string(where) + ": " + message);
    }
};

struct MeshCase {
    const char* name;
    MeshKind mesh;
    glm::vec3 size;
    glm::vec4 color;
    std::vector<std::string> problems;  // empty: nothing to report
    glm::vec4 outline{0.f};
};

class MeshRendererRule : public testing::TestWithParam<MeshCase> {};

TEST_P(MeshRendererRule, NamesTheObjectTheFieldAndTheFault) {
    const MeshCase& c = GetParam();
    engine::Engine engine;
    auto& m = engine.createObject("Crate").addComponent<engine::MeshRenderer>();
    m.mesh = c.mesh;
    m.size = c.size;
    m.color = c.color;
    m.outline = c.outline;
    Problems p;
    for (const engine::RuleDesc& r : m.type().rules()) r.check(m.type().self(m), p);
    EXPECT_EQ(p.found, c.problems);
}

const char* const kNoSide = "; every side must be above 0";
const char* const kNoPlane = "; x and z must be above 0, and y 0 or more";

// A grey shape of `size`; `fault` is the size as the problem gives it, when it is one.
MeshCase sized(const char* name, MeshKind mesh, glm::vec3 size, const char* fault = nullptr,
               const char* rule = kNoSide) {
    std::vector<std::string> problems;
    if (fault)
        problems.push_back(std::string("size: the MeshRenderer on 'Crate' has a size of ") + fault +
                           rule);
    return {name, mesh, size, {0.5f, 0.5f, 0.5f, 1.f}, problems};
}

// A unit box of `color`; `fault` is the colour as the problem gives it, when it is one.
MeshCase colored(const char* name, glm::vec4 color, const char* fault = nullptr) {
    std::vector<std::string> problems;
    if (fault)
        problems.push_back(std::string("color: the MeshRenderer on 'Crate' has a color of ") +
                           fault + "; red, green, blue and alpha must each be from 0 to 1");
    return {name, MeshKind::Box, {1, 1, 1}, color, problems};
}

MeshCase outlined(const char* name, glm::vec4 outline, const char* fault = nullptr) {
    MeshCase c = colored(name, {0.5f, 0.5f, 0.5f, 1.f});
    c.outline = outline;
    if (fault)
        c.problems.push_back(
            std::string("outline: the MeshRenderer on 'Crate' has an outline of ") + fault +
            "; red, green, blue and alpha must each be from 0 to 1");
    return c;
}

MeshCase bothFaults() {
    MeshCase c = sized("BothFaultsInFieldOrder", MeshKind::Sphere, {0, 0, 0}, "(0, 0, 0)");
    c.color = {2, 2, 2, 2};
    c.problems.push_back(colored("", c.color, "(2, 2, 2, 2)").problems[0]);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Render, MeshRendererRule,
    testing::Values(
        sized("ThinTallWideBox", MeshKind::Box, {0.01f, 3, 300}),
        sized("PlaneLyingFlat", MeshKind::Plane, {300, 0, 300}),
        sized("RingLyingFlat", MeshKind::Ring, {3, 0, 3}),
        sized("RingWithoutDepth", MeshKind::Ring, {3, 0, 0}, "(3, 0, 0)", kNoPlane),
        sized("FlatBox", MeshKind::Box, {1, 0, 2}, "(1, 0, 2)"),
        sized("NegativeSphere", MeshKind::Sphere, {-1, 1, 1}, "(-1, 1, 1)"),
        sized("EndlessCapsule", MeshKind::Capsule, {1, kInf, 1}, "(1, inf, 1)"),
        sized("CylinderOfNoNumber", MeshKind::Cylinder, {kNaN, 1, 1}, "(nan, 1, 1)"),
        sized("PlaneWithoutWidth", MeshKind::Plane, {0, 0, 10}, "(0, 0, 10)", kNoPlane),
        sized("PlaneBelowFlat", MeshKind::Plane, {10, -0.5f, 10}, "(10, -0.5, 10)", kNoPlane),
        sized("EndlessPlane", MeshKind::Plane, {10, kInf, 10}, "(10, inf, 10)", kNoPlane),
        // The ends of the range are colours; a see-through one is fine.
        colored("SeeThroughAtTheEndsOfTheRange", {0, 1, 0, 0.35f}),
        colored("BrighterThanWhite", {1.2f, 0, 0, 1}, "(1.2, 0, 0, 1)"),
        colored("NegativeAlpha", {0, 0, 0, -0.5f}, "(0, 0, 0, -0.5)"),
        colored("ColorOfNoNumber", {0, kNaN, 0, 1}, "(0, nan, 0, 1)"), bothFaults(),
        outlined("OutlineInRange", {1, 0.8f, 0.1f, 1}),
        outlined("OutlineBrighterThanWhite", {2, 0, 0, 1}, "(2, 0, 0, 1)")),
    caseName<MeshCase>);

}  // namespace
}  // namespace physicstest
