#pragma once
// On-screen controls that cover one another: a tap where two overlap reaches only the top one,
// so the other can never be pressed there (a toggle inside a button's rectangle can never be
// pressed at all). The content checker warns about every such pair that can be on screen at
// the same time.
//
// A control is an object with a Button, Toggle or Dropdown, or with a component of a type
// marked as a control (the packages mark their joysticks and virtual buttons when they
// register them). Its rectangle is its place on the engine's UI screen (screenRectOf), so the
// content checker judges the 1920 x 1080 phone and a test can judge any other screen. Only
// controls with a RectTransform of their own are judged: one without spans its parent, which
// is what scenes built without a layout do.
//
// "Can be on screen at the same time": every control of the scene counts, whatever is active
// or enabled when the scene starts (the game switches canvases and panels on and off as it
// runs), except
// - two controls that an ExclusivePanels declaration puts in different panels;
// - a control and one inside it;
// - a control under a popup: the one on top sits on a panel (a parent with a graphic that
//   takes presses) drawn over the other and covering the whole overlap, which hides the
//   lower control there rather than crowding it. The check runs as a rule of each root canvas,
//   pairing its
// controls with its own and with those of the root canvases after it, so each pair is judged
// once.
#include <string>
#include <string_view>

#include "platform/core/game_object.h"

namespace engine {

class Canvas;
class RuleReport;

// Marks the component type registered under `typeName` as an on-screen control. Called when
// the type is registered.
void markAsControlType(std::string_view typeName);
// Whether `object` carries a control (see above).
bool isControl(const GameObject& object);

// The rule: warnings for the overlapping pairs that `canvas`, a root canvas, takes part in.
// A canvas inside another canvas is judged with its root and reports nothing itself.
void checkControlOverlaps(const Canvas& canvas, RuleReport& report);

}  // namespace engine
