#pragma once
// ShowTip: a help picture in the lower right corner of the screen, shown from the start and
// switched off and on with the "h" key.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/gui.h"

namespace outrider {

class ShowTip : public engine::Behaviour {
public:
    // The picture: a texture's name. Empty draws nothing.
    std::string tip;
    // Runtime state: whether the picture is drawn.
    bool show = true;

    void update() override;
    void onGUI(engine::Gui& gui) override;

    // Where the picture is drawn on a screen of the given size.
    static engine::Rect tipRect(int screenWidth, int screenHeight);

    static void describe(engine::TypeInfo<ShowTip>& t);
};

}  // namespace outrider
