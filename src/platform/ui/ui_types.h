#pragma once
// Setting up the UI: its component types for scene files, and the window size.
namespace engine {

class Engine;

// Makes Canvas, RectTransform, Text, Image, Button, Toggle and Dropdown findable by name in
// TypeRegistry::global(), so scene files can create them. Safe to call more than once.
void registerUiTypes();

// Tells the UI services the engine has (the pointer pass and the GUI pass) the window's size
// in pixels. The client calls it at start and whenever the window changes size.
void setUiScreenSize(Engine& engine, int width, int height);

}  // namespace engine
