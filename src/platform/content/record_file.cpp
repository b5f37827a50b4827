/*
 * Reads a JSON file's root object into a described record through the field reader that components
 * use. Both entry points share read() and differ only in the Faults they pass.
 */
#include "platform/content/record_file.h"

#include "platform/content/field_reader.h"

namespace engine::content {

namespace {

void read(const JsonDocument& document, const TypeDesc& type, void* record,
          detail::Faults& faults) {
    // A record file holds no objects and no assets: the plain context refuses references and
    // assets.
    detail::FieldContext cx(faults, document.file(), nullptr);
    const simdjson::dom::element root = document.root();
    if (root.type() != simdjson::dom::element_type::OBJECT) {
        detail::wrongType(cx, "an object of " + type.name() + " fields", root);
        return;
    }
    detail::readFields(cx, type, record, detail::as<simdjson::dom::object>(root));
}

}  // namespace

void readRecord(const JsonDocument& document, const TypeDesc& type, void* record) {
    // With no list to collect into, the first fault is thrown as a ContentError.
    detail::Faults faults;
    read(document, type, record, faults);
}

std::vector<Problem> collectRecord(const JsonDocument& document, const TypeDesc& type,
                                   void* record) {
    std::vector<Problem> problems;
    // With a list, faults are gathered there and reading goes on, so one run shows them all.
    detail::Faults faults(&problems);
    read(document, type, record, faults);
    return problems;
}

}  // namespace engine::content
