#pragma once
// A JSON file read into a described record (settings.json into the program's settings type),
// with the same field rules and messages as components in scene files. Members the file does
// not give keep the record's values.
#include <vector>

#include "platform/content/json_document.h"
#include "platform/core/type_registry.h"

namespace engine::content {

// Throws ContentError on the first fault. A null `record` checks the file against the type
// without reading it anywhere (the checker, given only the settings type). References and
// assets are refused: a record file holds no objects.
void readRecord(const JsonDocument& document, const TypeDesc& type, void* record);
// Every fault, the rest read.
std::vector<Problem> collectRecord(const JsonDocument& document, const TypeDesc& type,
                                   void* record);

template <class R>
void readRecordFile(const std::filesystem::path& path, std::string file, R& record) {
    readRecord(JsonDocument::read(path, std::move(file)), typeOf<R>(), &record);
}

}  // namespace engine::content
