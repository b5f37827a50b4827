/*
 * Shows the running game's state in four Dear ImGui windows: the scene tree, the log, the store
 * and the frame times. Drawing must happen inside an open ImGui frame, and the contents are
 * gathered again from the engine on each draw; the overlay itself keeps the filter text, the
 * checkboxes and the recorded timings. The scene walk goes down through the transforms and hands
 * the rows of each open component to the field table, which writes an edit back through the row's
 * codec at once.
 */
#include "client/overlay/dev_overlay.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <imgui.h>

#include "client/overlay/scene_inspection.h"
#include "client/overlay/store_rows.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/runtime/runtime.h"
#include "platform/store/store.h"

namespace client {
namespace {

const ImVec4 kDim{0.6f, 0.6f, 0.6f, 1.f};
const ImVec4 kWarning{1.f, 0.8f, 0.3f, 1.f};
const ImVec4 kError{1.f, 0.4f, 0.35f, 1.f};

// Where a window first appears, as a share of the screen; it stays where the user puts it.
void placeWindow(float x, float y, float w, float h) {
    // Both settings apply to the next `Begin`, so this must be called just before it. On a screen
    // 1280 wide, x = 0.69 puts the left edge near pixel 883.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(screen.x * x, screen.y * y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x * w, screen.y * h), ImGuiCond_FirstUseEver);
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    // Needed for empty texts: there the search would return `begin`, which is also `end`, and an
    // empty filter would hide blank lines.
    if (part.empty()) return true;
    const auto it =
        std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
            // `tolower` is undefined for negative values, which a plain char holds for non-ASCII
            // bytes on many platforms; hence the cast.
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return it != text.end();
}

void text(const std::string& s) {
    // Takes the text as it is, so a percent sign in a log line or a store value is not read as a
    // format.
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
}

}  // namespace

void DevOverlay::draw(engine::Runtime& runtime) {
    // The scene and log windows need the engine, while a null store is handled by `drawStore`.
    if (!visible_ || !runtime.engine) return;
    drawScene(*runtime.engine);
    drawLog(runtime.engine->log());
    drawStore(runtime.store);
    drawFrames();
}

// ---- scene ----

void DevOverlay::drawScene(engine::Engine& engine) {
    placeWindow(0.01f, 0.02f, 0.3f, 0.62f);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("scene '%s'   frame %llu   time scale %g   objects %zu",
                    engine.scenes().activeSceneName().c_str(),
                    static_cast<unsigned long long>(engine.time().frameCount()),
                    engine.time().timeScale(), engine.objectCount());
        ImGui::Checkbox("open all", &openAll_);
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
            for (engine::GameObject* root : engine.sceneRoots()) drawObject(*root);
        if (!engine.keptRoots().empty() &&
            ImGui::CollapsingHeader("Kept across loads", ImGuiTreeNodeFlags_DefaultOpen))
            for (engine::GameObject* root : engine.keptRoots()) drawObject(*root);
    }
    // ImGui wants `End` after every `Begin`, even one that returned false for a collapsed window,
    // so it stays outside the if.
    ImGui::End();
}

void DevOverlay::drawObject(engine::GameObject& object) {
    const bool dim = !object.activeInHierarchy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    // Forces the node open on each frame while the box is ticked, so a click cannot close it.
    // ImGui remembers that state, so the nodes stay open after the box is cleared.
    if (openAll_) ImGui::SetNextItemOpen(true);
    // The object's address is the ImGui id, so objects with the same name open separately and a
    // rename does not fold the node.
    const bool open = ImGui::TreeNodeEx(
        &object, ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth, "%s%s",
        object.name().c_str(), object.activeSelf() ? "" : "  (inactive)");
    // Popped before the early return to keep the colour stack balanced, and before the children,
    // so each of them picks its own colour.
    if (dim) ImGui::PopStyleColor();
    if (!open) return;

    // Built after the open check, so the components of a folded object are not inspected.
    ObjectView view = inspectObject(object);
    ImGui::TextColored(kDim, "tag %s   active %s, in hierarchy %s", view.tag.c_str(),
                       view.activeSelf ? "yes" : "no", view.activeInHierarchy ? "yes" : "no");
    for (std::size_t i = 0; i < view.components.size(); ++i) {
        ComponentView& c = view.components[i];
        // Every component node uses the id "component"; the index keeps them apart. The open state
        // therefore belongs to the position in the list, not to the component.
        ImGui::PushID(static_cast<int>(i));
        // The flag is optional: a component without one is not marked, only one whose flag is
        // present and false.
        const bool disabled = c.enabled && !*c.enabled;
        if (openAll_) ImGui::SetNextItemOpen(true);
        if (ImGui::TreeNodeEx("component", ImGuiTreeNodeFlags_SpanAvailWidth, "[%s]%s",
                              c.type.c_str(), disabled ? "  (disabled)" : "")) {
            drawFields(c.fields);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (engine::Transform* child = t.child(i)) drawObject(child->gameObject());
    ImGui::TreePop();
}

void DevOverlay::drawFields(std::vector<FieldRow>& rows) {
    if (rows.empty()) {
        ImGui::TextColored(kDim, "no fields");
        return;
    }
    // `EndTable` may only follow a `BeginTable` that returned true, hence the plain return.
    if (!ImGui::BeginTable(
            "fields", 2,
            ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_Resizable))
        return;
    ImGui::TableSetupColumn("field", ImGuiTableColumnFlags_WidthStretch, 0.4f);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.6f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FieldRow& row = rows[i];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // Nesting shows as two spaces per level: depth 2 gives four.
        text(std::string(static_cast<std::size_t>(row.depth) * 2, ' ') + row.name);
        ImGui::TableNextColumn();
        // The value widgets share the label "##v"; the row index gives each its own id, or editing
        // one would clash with the others.
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (row.codec) {
            // The value is read afresh on each draw and the widget works on a copy. `set` runs
            // only when the widget reports a change, so merely showing a field does not write to
            // it.
            const engine::Value v = row.codec->get(row.address);
            if (const bool* b = std::get_if<bool>(&v)) {
                bool edited = *b;
                if (ImGui::Checkbox("##v", &edited)) row.codec->set(row.address, edited);
            } else if (const int* n = std::get_if<int>(&v)) {
                int edited = *n;
                if (ImGui::DragInt("##v", &edited)) row.codec->set(row.address, edited);
            } else if (const float* f = std::get_if<float>(&v)) {
                float edited = *f;
                // Equal limits (0 and 0) mean no clamping. At 0.01 per pixel, a drag of 50 pixels
                // changes the value by about 0.5.
                if (ImGui::DragFloat("##v", &edited, 0.01f, 0.f, 0.f, "%.4g"))
                    row.codec->set(row.address, edited);
            }
        } else {
            text(row.value);
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// ---- log ----

void DevOverlay::drawLog(const engine::Log& log) {
    placeWindow(0.01f, 0.66f, 0.6f, 0.32f);
    if (ImGui::Begin("Log")) {
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 16);
        ImGui::InputTextWithHint("##filter", "filter", logFilter_.data(), logFilter_.size());
        ImGui::SameLine();
        ImGui::Checkbox("follow", &followLog_);
        const auto& lines = log.lines();
        // Ends at the zero that ImGui keeps after the typed text, not at the buffer's end.
        const std::string_view filter(logFilter_.data());
        // Indices of the matching lines, collected first because the clipper needs their count.
        // With lines "Load", "jump", "reload" and the filter "load" this holds 0 and 2, shown as
        // "2 of 3 lines".
        shownLines_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (containsIgnoringCase(lines[i].text, filter))
                shownLines_.push_back(static_cast<int>(i));
        ImGui::SameLine();
        ImGui::TextColored(kDim, "%zu of %zu lines", shownLines_.size(), lines.size());

        ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        // Submits just the rows in view, so a long log stays cheap to draw. It counts on rows of
        // equal height.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(shownLines_.size()));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                // `i` counts filtered rows; `shownLines_` turns it into an index in the full log.
                const engine::LogLine& line =
                    lines[static_cast<std::size_t>(shownLines_[static_cast<std::size_t>(i)])];
                if (line.level == engine::LogLevel::Info) {
                    text(line.text);
                } else {
                    ImGui::PushStyleColor(
                        ImGuiCol_Text, line.level == engine::LogLevel::Error ? kError : kWarning);
                    text(line.text);
                    ImGui::PopStyleColor();
                }
            }
        }
        clipper.End();
        // Follows only while the view is already at the bottom, so scrolling up pauses it and
        // scrolling back down resumes it. It must come after the lines, since it scrolls to the
        // current cursor position.
        if (followLog_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
        // Like `End`, this is due whatever `BeginChild` returned.
        ImGui::EndChild();
    }
    ImGui::End();
}

// ---- store ----

void DevOverlay::drawStore(const engine::Store* store) {
    placeWindow(0.69f, 0.02f, 0.3f, 0.4f);
    if (ImGui::Begin("Store")) {
        if (!store) {
            ImGui::TextColored(kDim, "no store");
        } else {
            if (store->persistent()) {
                ImGui::TextColored(kDim, "%s", store->path().string().c_str());
            } else {
                ImGui::TextColored(kDim, "in memory only");
            }
            const std::vector<StoreRow> rows = storeRows(*store);
            if (rows.empty()) ImGui::TextColored(kDim, "empty");
            if (!rows.empty() &&
                ImGui::BeginTable("store", 3,
                                  ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                      ImGuiTableFlags_Resizable | ImGuiTableFlags_ScrollY)) {
                ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 0.45f);
                ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.4f);
                ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthStretch, 0.15f);
                ImGui::TableHeadersRow();
                for (const StoreRow& row : rows) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    text(row.key);
                    ImGui::TableNextColumn();
                    text(row.value);
                    ImGui::TableNextColumn();
                    ImGui::TextColored(kDim, "%s", row.kind);
                }
                ImGui::EndTable();
            }
        }
    }
    ImGui::End();
}

// ---- frames ----

void DevOverlay::drawFrames() {
    placeWindow(0.69f, 0.44f, 0.3f, 0.3f);  // both plots in view at 720p
    if (ImGui::Begin("Frames")) {
        // Plots whatever `plot_` holds at the call, so the buffer must be filled with the matching
        // series first.
        auto plot = [&](const char* label, const TimingStats& s) {
            char overlay[96];
            std::snprintf(overlay, sizeof overlay, "%s  median %.2f ms  p99 %.2f ms", label,
                          static_cast<double>(s.median), static_cast<double>(s.p99));
            // The "##" hides the label beside the plot, as the caption already names it, while
            // keeping the ids distinct.
            const std::string id = std::string("##") + label;
            // The plot's width in pixels: this Dear ImGui (1.86) takes a negative width as
            // none at all rather than "up to the right edge".
            const float width = std::max(ImGui::GetContentRegionAvail().x, 1.f);
            // The scale starts at 0 and ends a tenth above the peak, but not below 1.1 ms, so tiny
            // times do not look like spikes: a peak of 20 gives 22, a peak of 0.3 gives 1.1.
            ImGui::PlotLines(id.c_str(), plot_.data(), static_cast<int>(plot_.size()), 0, overlay,
                             0.f, std::max(s.max, 1.f) * 1.1f,
                             ImVec2(width, ImGui::GetFontSize() * 4));
        };
        ImGui::TextColored(kDim, "last %zu frames", timings_.size());
        // Both series go through the same buffer, so each fill must be followed by its plot before
        // the next fill replaces it.
        timings_.simulation(plot_);
        plot("simulation", timings_.simulationStats());
        timings_.draw(plot_);
        plot("draw", timings_.drawStats());
    }
    ImGui::End();
}

}  // namespace client
