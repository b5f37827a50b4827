// The generated content folder of the content benchmarks: a scene of 20,000 objects of the
// engine's UI and audio types and the mission's types, five levels deep, with references
// between objects and components, lists of records, enumerations, a prefab and sound assets.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "content_bench_support.h"

namespace contentbench {

namespace fs = std::filesystem;

namespace {

// A target, not an exact count: widgets per panel are rounded to a whole number, so the scene
// built from this holds 20,094 objects. GeneratedContent::objectCount carries the real figure.
constexpr int kObjects = 20000;
// Also the number of quest givers. The 24 manager objects subtracted in generateScene are gm, sfx,
// player and npcs plus these 20, so a change here needs the same change there.
constexpr int kLevels = 20;
constexpr int kSections = 5;  // per level
constexpr int kPanels = 10;   // per section

// Appends JSON text; numbers are written short, the way a tool exports them.
struct Writer {
    // The text grows strictly front to back, so calls must come in document order. Strings go in
    // unescaped: ids, names and words must hold no quotes or backslashes.
    std::string out;
    // Objects written so far. open() counts its own; text added through raw() that stands for
    // objects must be counted by the caller.
    int made = 0;
    void raw(const std::string& s) { out += s; }
    void indent(int depth) {
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    // %g keeps six significant digits and drops trailing zeros, so 0.5 gives 0.5 and 160 gives
    // 160. Its longest result fits easily in 32 characters.
    static std::string num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    static std::string vec(double a, double b) { return "[" + num(a) + ", " + num(b) + "]"; }
    static std::string vec(double a, double b, double c) {
        return "[" + num(a) + ", " + num(b) + ", " + num(c) + "]";
    }
    // Without a component name the reference means the object itself; with one, the component of
    // that type on it. The id may belong to an object written later in the text.
    static std::string ref(const std::string& id, const char* component = nullptr) {
        if (!component) return "{\"ref\": \"" + id + "\"}";
        return "{\"ref\": \"" + id + "\", \"component\": \"" + component + "\"}";
    }
    // Opens an object; the caller writes its components and children, then closes it.
    void open(int depth, const std::string& id, const std::string& name, const char* tag, int n) {
        // n only varies the values. For n = 3 the position is [4.5, -0.75, 3] and the rotation
        // about y is 3 degrees. A multiple of 17 makes the object inactive, and 0 counts as one,
        // so section 0 of each level and panel 0 of each section are written inactive.
        ++made;
        indent(depth);
        raw("{\"id\": \"" + id + "\", \"name\": \"" + name + "\", \"tag\": \"" + tag +
            "\", \"active\": " + (n % 17 == 0 ? "false" : "true") + ",");
        indent(depth + 1);
        raw("\"transform\": {\"position\": " + vec(n % 100 * 1.5, -(n % 37) * 0.25, n % 7) +
            ", \"rotation\": " + vec(0, n % 360, 0) + ", \"scale\": " + vec(1, 1, 1) + "},");
        indent(depth + 1);
        // The components list stays open here. close() ends it, or beginChildren() ends it and
        // opens the children list in its place. Commas between sibling objects are left to the
        // caller.
        raw("\"components\": [");
    }
    void component(int depth, const std::string& text, bool first) {
        if (!first) raw(",");
        indent(depth + 2);
        raw(text);
    }
    // Call this once per object, after its last component and before its first child. Children are
    // opened at depth + 2, since the list itself sits at depth + 1.
    void beginChildren(int depth) {
        raw("],");
        indent(depth + 1);
        raw("\"children\": [");
    }
    // Ends the components list (or the children list after beginChildren) and the object.
    void close() { raw("]}"); }
};

// Both tables are indexed with n % 4, so they must keep at least four entries.
const char* const kAnchors[] = {"UpperLeft", "MiddleCenter", "LowerRight", "MiddleLeft"};
const char* const kMethods[] = {"OnPause", "OnResume", "onReload", "onHideObjective"};

std::string rectTransform(int n) {
    return "{\"type\": \"RectTransform\", \"anchorMin\": " + Writer::vec(0, 0) +
           ", \"anchorMax\": " + Writer::vec(1, 1) +
           ", \"anchoredPosition\": " + Writer::vec(n % 50 * 4, n % 30 * 6) +
           ", \"sizeDelta\": " + Writer::vec(160, 30) + ", \"pivot\": " + Writer::vec(0.5, 0.5) +
           "}";
}
std::string text(int n, const std::string& words) {
    return "{\"type\": \"Text\", \"text\": \"" + words + " " + std::to_string(n) +
           "\", \"fontSize\": " + std::to_string(12 + n % 20) + ", \"alignment\": \"" +
           kAnchors[n % 4] + "\", \"color\": [0.2, 0.4, 0.6, 1], \"raycastTarget\": false}";
}
// The fill fields are written for simple images too. For n = 13 the sprite is ui/panel_1, the
// method Radial360 and the amount 0.3.
std::string image(int n, bool filled) {
    return std::string("{\"type\": \"Image\", \"sprite\": \"ui/panel_") + std::to_string(n % 12) +
           "\", \"imageType\": \"" + (filled ? "Filled" : "Simple") + "\", \"fillMethod\": \"" +
           (n % 2 ? "Radial360" : "Vertical") +
           "\", \"fillAmount\": " + Writer::num(n % 10 / 10.0) + ", \"color\": [1, 1, 1, 0.8]}";
}
// The target must carry a GameManager component. The widget kind fixes n % 4 here: buttons (n % 8
// = 2) call onReload first and toggles (n % 8 = 3) call onHideObjective, each followed by
// OnResume.
std::string calls(const std::string& target, int n) {
    return "[{\"target\": " + Writer::ref(target) +
           ", \"component\": \"GameManager\", \"method\": \"" + kMethods[n % 4] +
           "\"}, {\"target\": " + Writer::ref(target) +
           ", \"component\": \"GameManager\", \"method\": \"OnResume\"}]";
}

// One widget (and, for buttons and toggles, its label child).
// `firstText` is a text widget of the same panel (the dropdown's caption).
void widget(Writer& w, int depth, int n, const std::string& firstText) {
    const std::string id = "w" + std::to_string(n);
    // The kind follows from the number alone, and generateScene relies on this when it refers to
    // w0 to w4 by component type. Reordering the cases breaks those references.
    const int kind = n % 8;
    w.open(depth, id, "Widget " + std::to_string(n), "UI", n);
    bool first = true;
    // Puts a comma before each component but the first, so the cases below need not know what came
    // before them.
    auto add = [&](const std::string& c) {
        w.component(depth, c, first);
        first = false;
    };
    std::string label;
    switch (kind) {
        case 0:
            add(text(n, "Objective label number"));
            break;
        case 1:
            add(image(n, true));
            break;
        case 2:  // a button with its image and a label
            add(image(n, false));
            add("{\"type\": \"Button\", \"interactable\": true, \"targetGraphic\": " +
                Writer::ref(id, "Image") + ", \"onClick\": " + calls("gm", n) + "}");
            // A label id that is not empty is what makes the code after the switch write a child
            // object. The child shares the widget's number, so its id is unique as well.
            label = "l" + std::to_string(n);
            break;
        case 3:
            add(image(n, false));
            label = "l" + std::to_string(n);
            add("{\"type\": \"Toggle\", \"isOn\": " + std::string(n % 2 ? "true" : "false") +
                ", \"graphic\": " + Writer::ref(id, "Image") +
                ", \"onValueChanged\": " + calls("gm", n) + "}");
            break;
        case 4:
            // Here n is a multiple of 4, so the value is always 0, the first option.
            add("{\"type\": \"Dropdown\", \"options\": [\"Easy\", \"Normal\", \"Hard\", "
                "\"Insane\"], \"value\": " +
                std::to_string(n % 4) + ", \"captionText\": " + Writer::ref(firstText, "Text") +
                ", \"itemText\": " + Writer::ref(firstText, "Text") + "}");
            break;
        case 5: {
            // One audio source in eight gets a clip: w5, w69, w133 and so on. The others are
            // written without the field.
            std::string clip = n % 64 == 5 ? ", \"clip\": {\"asset\": \"audio/click\"}" : "";
            add("{\"type\": \"AudioSource\"" + clip +
                ", \"volume\": " + Writer::num(n % 10 / 10.0) +
                ", \"pitch\": 1.25, \"loop\": false, \"playOnAwake\": false, \"mute\": true}");
            break;
        }
        case 6:
            add(image(n, false));
            break;
        default:
            add("{\"type\": \"BoxCollider\", \"isTrigger\": " +
                std::string(n % 2 ? "true" : "false") + "}");
            break;
    }
    // The audio source and the box collider are the two kinds that are not UI elements, so they
    // get no RectTransform.
    if (kind != 5 && kind != 7) add(rectTransform(n));
    // Without a label this ends the components list and the object. With one, the first close()
    // below ends the label and the second ends the children list and the widget.
    if (label.empty()) return w.close();
    w.beginChildren(depth);
    w.open(depth + 2, label, "Label " + std::to_string(n), "UI", n + 1);
    w.component(depth + 2, text(n, "Press here to continue"), true);
    w.close();
    w.close();
}

}  // namespace

std::string generateScene(int objects, int* madeObjects) {
    Writer w;
    // Room for about 600 characters per object, 12 MB for the full scene, which saves repeated
    // copying as the text grows. It is an estimate; the string still grows past it if needed.
    w.out.reserve(static_cast<std::size_t>(objects) * 600);
    // A level is 1 + sections * (1 + 2 + panels * (1 + 1.25 widgets)) objects (a quarter of
    // the widgets have a label child); the managers are 24 more.
    const double perLevel = (objects - 24.0) / kLevels;
    // For 20,000 objects perLevel is 998.8, so (997.8 / 5 - 3 - 10) / 12.5 is 14.92, and adding
    // 0.5 before the cast rounds it to 15. That makes 15,000 widgets and 3,750 labels. Below 1,969
    // objects the result is 0, and the widgets that gm refers to would not exist.
    const int widgetsPerPanel =
        static_cast<int>(((perLevel - 1) / kSections - 3 - kPanels) / (1.25 * kPanels) + 0.5);
    w.raw("{\"objects\": [");
    // The managers: the game manager with everything the HUD and the levels refer to.
    w.open(1, "gm", "GameManager", "GameManager", 1);
    w.component(1,
                "{\"type\": \"GameManager\", \"hudPopupManager\": " +
                    Writer::ref("gm", "HUD_PopupManager") +
                    ", \"AudioManager\": " + Writer::ref("gm", "AudioManager") +
                    ", \"QuestSystem\": " + Writer::ref("gm", "lvl") + ", \"LevelNPC_Manager\": " +
                    Writer::ref("npcs") + ", \"Player\": " + Writer::ref("player") +
                    ", \"PLayerRide\": " + Writer::ref("player") +
                    ", \"levelManager\": " + Writer::ref("level0", "LevelManager") + "}",
                true);
    w.component(
        1,
        "{\"type\": \"AudioManager\", \"SoundSource\": " + Writer::ref("sfx", "AudioSource") +
            ", \"MusicSource\": " + Writer::ref("sfx", "AudioSource") +
            ", \"Click\": {\"asset\": \"audio/click\"}, \"Win\": {\"asset\": "
            "\"audio/win\"}, \"Lose\": {\"asset\": \"audio/lose\"}}",
        false);
    // Each reference needs a widget of the matching kind: w0 is a text, w1 an image, w2 a button,
    // w3 a toggle and w4 a dropdown, as the switch in widget() sets them.
    w.component(1,
                "{\"type\": \"HUD_PopupManager\", \"ScoreText\": " + Writer::ref("w0", "Text") +
                    ", \"TimeBar\": " + Writer::ref("w1", "Image") +
                    ", \"PauseButton\": " + Writer::ref("w2", "Button") +
                    ", \"WalkModeToggle\": " + Writer::ref("w3", "Toggle") +
                    ", \"ObjectiveList\": " + Writer::ref("w4", "Dropdown") + ", \"PausePopup\": " +
                    Writer::ref("s0_0") + ", \"faderPrefab\": {\"prefab\": \"ui/badge\"}}",
                false);
    // Plain strings, not references, but they repeat the ids given to the level objects below,
    // from level0 to level19.
    std::string levels;
    for (int l = 0; l < kLevels; ++l)
        levels += (l ? ", \"level" : "\"level") + std::to_string(l) + "\"";
    w.component(1,
                "{\"type\": \"lvl\", \"gameManager\": " + Writer::ref("gm", "GameManager") +
                    ", \"lvls\": [" + levels + "]}",
                false);
    w.beginChildren(1);
    w.open(3, "sfx", "Sounds", "Untagged", 2);
    w.component(
        3,
        "{\"type\": \"AudioSource\", \"clip\": {\"asset\": \"audio/win\"}, \"playOnAwake\": false}",
        true);
    w.close();
    w.raw(",");
    // Has no components; it is there as the target of gm's Player and PLayerRide references.
    w.open(3, "player", "Player", "Player", 3);
    w.close();
    w.raw(",");
    w.open(3, "npcs", "QuestGivers", "Untagged", 4);
    w.beginChildren(3);
    for (int l = 0; l < kLevels; ++l) {
        if (l) w.raw(",");
        w.open(5, "npc" + std::to_string(l), "QuestGiver " + std::to_string(l), "NPC", l);
        w.component(5,
                    "{\"type\": \"LevelNPC\", \"GM\": " + Writer::ref("gm", "GameManager") +
                        ", \"lvl\": " + Writer::ref("gm", "lvl") + "}",
                    true);
        w.close();
    }
    // The first close() ends npcs and the second ends gm, whose children list has been open since
    // before sfx.
    w.close();
    w.close();

    // Runs on through the whole scene and is never reset, which keeps the widget ids unique. As 15
    // is not a multiple of 8, the mix of kinds shifts from panel to panel: panel 1 starts at w15,
    // a box collider.
    int n = 0;
    for (int l = 0; l < kLevels; ++l) {
        const std::string level = "level" + std::to_string(l);
        // No test for the first level is needed, because gm always stands before it in the list.
        w.raw(",");
        w.open(1, level, "Level " + std::to_string(l), "Level", l);
        std::string objectives;
        for (int o = 0; o < 6; ++o) {
            objectives +=
                std::string(o ? ", " : "") + "{\"ObjectiveName\": \"Reach point " +
                std::to_string(o) + "\", \"ObjectiveDescription\": \"Drive to the " +
                "marked point number " + std::to_string(o) +
                " before the time runs out\", \"ObjectiveTime\": " + std::to_string(30 + 15 * o) +
                "}";
        }
        w.component(
            1,
            "{\"type\": \"LevelManager\", \"LevelDescription\": \"Level " + std::to_string(l) +
                ": deliver the parcels\", \"gameManager\": " + Writer::ref("gm", "GameManager") +
                ", \"hudPopupManager\": " + Writer::ref("gm", "HUD_PopupManager") +
                ", \"AudioManager\": " + Writer::ref("gm", "AudioManager") +
                ", \"isTimeTrial\": " + (l % 2 ? "true" : "false") + "}",
            true);
        w.component(1, "{\"type\": \"ObjectiveManager\", \"objectives\": [" + objectives + "]}",
                    false);
        w.beginChildren(1);
        for (int s = 0; s < kSections; ++s) {
            const std::string section = "s" + std::to_string(l) + "_" + std::to_string(s);
            if (s) w.raw(",");
            w.open(3, section, "Section " + std::to_string(s), "Untagged", s);
            w.component(3, "{\"type\": \"Canvas\", \"sortingOrder\": " + std::to_string(s) + "}",
                        true);
            w.beginChildren(3);
            // A copy of the badge prefab (two objects) at the head of every section.
            ++w.made;
            // The copy is written with raw(), which counts nothing, so its two objects are added
            // by hand. If kBadge gains or loses an object, these increments must follow.
            ++w.made;
            w.indent(5);
            w.raw("{\"prefab\": \"ui/badge\", \"id\": \"b" + section + "\", \"name\": \"Badge\"}");
            for (int p = 0; p < kPanels; ++p) {
                // The badge is always the section's first child, so every panel needs a comma
                // before it.
                w.raw(",");
                w.open(5, section + "_" + std::to_string(p), "Panel " + std::to_string(p), "UI", p);
                w.component(5, rectTransform(p), true);
                w.beginChildren(5);
                for (int i = 0; i < widgetsPerPanel; ++i, ++n) {
                    if (i) w.raw(",");
                    // Rounding n down to a multiple of 8 always gives a text widget, already
                    // written. It can lie in the panel before: w60 opens panel 4 and gets w56 from
                    // panel 3.
                    widget(w, 7, n, "w" + std::to_string(n - n % 8));
                }
                w.close();
            }
            w.close();
        }
        w.close();
    }
    w.raw("\n]}\n");
    // Pass null when the count is not wanted.
    if (madeObjects) *madeObjects = w.made;
    return w.out;
}

// Binary mode returns the bytes unchanged. An empty file gives an empty string; only a file that
// cannot be opened throws.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open also fails here, so one test covers opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A tenth of a second of 16-bit mono silence at 22,050 Hz.
std::string wav() {
    // 2,205 samples of two bytes each make 4,410 data bytes.
    const std::uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::string out;
    // Bytes go out lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 36 bytes of remaining headers plus 4,410
    // of data is 4,446, in a file of 4,454 bytes.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono and must change together with it.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

// Two objects, the badge and its label. The button refers to its image by the id used in this
// file, while the copies in the scene carry ids of their own such as bs0_0.
const char* const kBadge = R"({"object": {
  "id": "badge", "name": "Badge", "tag": "UI",
  "transform": {"position": [0, 40, 0], "rotation": [0, 0, 0], "scale": [0.5, 0.5, 1]},
  "components": [
    {"type": "Image", "sprite": "ui/badge", "color": [1, 0.8, 0, 1]},
    {"type": "Button", "targetGraphic": {"ref": "badge", "component": "Image"},
     "onClick": []}
  ],
  "children": [
    {"id": "label", "name": "Label",
     "components": [{"type": "Text", "text": "New", "fontSize": 10, "alignment": "MiddleCenter"}]}
  ]
}}
)";

struct Folder {
    GeneratedContent content;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "content-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name only
        // after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        content.root = pattern;
        content.sceneText = generateScene(kObjects, &content.objectCount);
        // The background load benchmark scans this folder and loads the scene by the name Big, so
        // the file name must stay in step with it.
        content.scene = content.root / "scenes" / "Big.scene.json";
        writeFile(content.scene, content.sceneText);
        // The paths mirror the names in the scene text: ui/badge is prefabs/ui/badge.prefab.json,
        // and audio/click is assets/audio/click.wav.
        writeFile(content.root / "prefabs" / "ui" / "badge.prefab.json", kBadge);
        for (const char* name : {"click", "win", "lose"})
            writeFile(content.root / "assets" / "audio" / (std::string(name) + ".wav"), wav());
    }
    ~Folder() {
        // The error_code form reports failure without a filesystem_error, which must not leave a
        // destructor. A folder that cannot be removed is left behind silently.
        std::error_code ec;
        fs::remove_all(content.root, ec);
    }
};

}  // namespace

const GeneratedContent& generatedContent() {
    // Built on the first call and shared by all later ones; the folder is removed at normal
    // program exit, so the reference holds until then. If building throws, the next call tries
    // again with a new folder.
    static Folder folder;
    return folder.content;
}

}  // namespace contentbench
