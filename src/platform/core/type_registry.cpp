#include "platform/core/type_registry.h"

#include "platform/core/transform.h"

#include <cxxabi.h>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace engine {

const FieldDesc* TypeDesc::field(std::string_view name) const {
    // Scene files look up every field by name: the length and first letter rule out most
    // fields before any comparison of text.
    if (name.empty()) return nullptr;
    for (const auto& f : fields_)
        if (f.name.size() == name.size() && f.name[0] == name[0] && f.name == name) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view name) const {
    for (const auto& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

void TypeDesc::copyFields(const void* from, void* to) const {
    for (const auto& f : fields_) f.codec->copy(f.address(const_cast<void*>(from)), f.address(to));
}

void TypeDesc::visitRefs(void* object, const RefVisitor& visit) const {
    for (const auto& f : fields_) f.codec->visitRefs(f.address(object), visit);
}

TypeRegistry& TypeRegistry::global() {
    // Every object has a transform, so its type is always known by name (references to an
    // object's transform name it); scene files cannot add one as a component.
    static TypeRegistry registry = [] {
        TypeRegistry r;
        r.add(typeOf<Transform>());
        return r;
    }();
    return registry;
}

void TypeRegistry::add(const TypeDesc& type) {
    auto [it, added] = byName_.emplace(type.name(), &type);
    // Two types under one name would make scene files mean whichever came last: refuse.
    if (!added && it->second != &type)
        throw EngineError("two component types are both named '" + type.name() +
                          "'; give one a name of its own");
}

const TypeDesc* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::all() const {
    std::vector<const TypeDesc*> out;
    for (const auto& [name, t] : byName_) out.push_back(t);
    return out;
}

std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    // Drop namespaces: types are known by their own names in scenes and messages.
    const auto template_start = full.find('<');
    const auto last_colon = full.rfind("::", template_start);
    return last_colon == std::string::npos ? full : full.substr(last_colon + 2);
}

const char* valueKindName(const Value& v) {
    static constexpr const char* names[] = {"nothing", "bool", "int", "float", "text", "object"};
    return names[v.index()];
}

// Euler angles in degrees, applied z first, then x, then y: q = qy * qx * qz.
void rotationToEuler(const glm::quat& q, float* degrees) {
    const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
    const float r12 = m[2][1];
    float x, y, z;
    if (std::abs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into the yaw
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    const float angles[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        float d = glm::degrees(angles[i]);
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        if (d >= 359.9995f) d = 0;
        degrees[i] = d;
    }
}

glm::quat rotationFromEuler(const float* degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees[0]), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees[1]), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees[2]), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace detail {
void RotationCodec::getFloats(const void* v, float* out) const {
    rotationToEuler(*static_cast<const glm::quat*>(v), out);
}
void RotationCodec::setFloats(void* v, const float* in) const {
    *static_cast<glm::quat*>(v) = rotationFromEuler(in);
}
}  // namespace detail

}  // namespace engine
