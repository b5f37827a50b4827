#pragma once
// Setting up the UI: its component types for scene files, and the window size.
namespace engine {

class Engine;

// Makes Canvas, RectTransform, Text, Image, Button, Toggle and Dropdown findable by name in
// TypeRegistry::global(), so scene files can create them. Safe to call more than once.
void registerUiTypes();

// Tells the UI the window's size in pixels: the screen widgets are laid out on (UiScreen in
// canvas.h, with a phone's safe area for that size) and the size the pointer pass and the GUI
// pass work in. The client calls it at start and whenever the window changes size.
void setUiScreenSize(Engine& engine, int width, int height);

}  // namespace engine
