#include "platform/ui/widget_event.h"

#include <exception>

#include "platform/core/engine.h"

namespace engine {

namespace {

// The component the call is aimed at: the first one on `target` whose type has that name.
Component* receiverOf(const GameObject& target, std::string_view typeName) {
    for (const auto& c : target.components())
        if (c->type().name() == typeName) return target.getComponent(c->type());
    return nullptr;
}

// Content rule: the call can reach its receiver. The target is assigned and carries a
// component of the named type, that type has the method, and the method takes an argument
// the call can give: a stored one of any kind, or with `passEventValue` the event's value,
// which is a toggle's bool or a drop-down's int, never text or an object.
void checkCall(const PersistentCall& call, RuleReport& report) {
    const TypeDesc* type = TypeRegistry::global().find(call.component);
    if (!type || !type->isComponent()) {
        report.problem("component", "'" + call.component + "' is not a component type");
        return;
    }
    const GameObject* target = call.target.get();
    if (!target) {
        report.problem("target", "not assigned");
    } else if (!receiverOf(*target, call.component)) {
        report.problem("target", "object '" + target->name() + "' has no " + call.component);
    }
    const MethodDesc* method = type->method(call.method);
    if (!method) {
        report.problem("method", call.component + " has no method '" + call.method + "'");
        return;
    }
    if (call.passEventValue && (method->argumentKind == 4 || method->argumentKind == 5))
        report.problem("passEventValue", call.component + "." + call.method + " takes " +
                                             (method->argumentKind == 4 ? "text" : "an object") +
                                             ", which no widget event gives");
}

}  // namespace

void PersistentCall::describe(TypeInfo<PersistentCall>& t) {
    t.name("PersistentCall")
        .field("target", &PersistentCall::target)
        .field("component", &PersistentCall::component)
        .field("method", &PersistentCall::method)
        .field("boolArgument", &PersistentCall::boolArgument)
        .field("intArgument", &PersistentCall::intArgument)
        .field("floatArgument", &PersistentCall::floatArgument)
        .field("stringArgument", &PersistentCall::stringArgument)
        .field("objectArgument", &PersistentCall::objectArgument)
        .field("passEventValue", &PersistentCall::passEventValue)
        .rule(checkCall);
}

namespace {

Value argumentFor(const PersistentCall& call, const MethodDesc& method, const Value& eventValue) {
    if (method.argumentKind == 0) return {};
    if (call.passEventValue && eventValue.index() != 0) return eventValue;
    switch (method.argumentKind) {
        case 1:
            return call.boolArgument;
        case 2:
            return call.intArgument;
        case 3:
            return call.floatArgument;
        case 4:
            return call.stringArgument;
        case 5:
            return call.objectArgument;
        default:
            return {};
    }
}

}  // namespace

void invokePersistentCalls(Component& source, std::string_view eventName,
                           const std::vector<PersistentCall>& calls, const Value& eventValue) {
    Engine& engine = source.engine();
    const Ref<Component> self(source);
    // By index, on a copy of each call: a call may change the list it came from.
    for (std::size_t i = 0; i < calls.size() && self; ++i) {
        const PersistentCall call = calls[i];
        const std::string what = call.component + "." + call.method;
        GameObject* target = call.target.get();
        if (!target) {
            engine.reportError(&source, eventName, "the target of " + what + " is missing");
            continue;
        }
        Component* receiver = receiverOf(*target, call.component);
        if (!receiver) {
            engine.reportError(
                &source, eventName,
                "'" + target->name() + "' has no " + call.component + " for " + what);
            continue;
        }
        const MethodDesc* method = receiver->type().method(call.method);
        if (!method) {
            engine.reportError(&source, eventName,
                               call.component + " has no method '" + call.method + "'");
            continue;
        }
        std::string error;
        try {
            if (!method->call(*receiver, argumentFor(call, *method, eventValue), error))
                engine.reportError(&source, eventName, what + ": " + error);
        } catch (const std::exception& e) {
            engine.reportError(&source, eventName, what + ": " + e.what());
        } catch (...) {
            engine.reportError(&source, eventName, what + ": unknown error");
        }
    }
}

namespace detail {
void reportListenerError(const Component& source, std::string_view eventName,
                         std::string_view what) {
    source.engine().reportError(&source, eventName, what);
}
}  // namespace detail

}  // namespace engine
