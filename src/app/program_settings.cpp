/*
 * Ties the settings records to their JSON field names and value rules, and carries loaded settings
 * into a runtime. Each describe() lists the fields of one record; a rule only reports a problem
 * against a field and leaves the value as it is. ProgramSettings nests the other three records,
 * and applySettings() hands on everything but firstScene.
 */
#include "program_settings.h"

#include <fmt/format.h>

#include "game_common/game_settings.h"
#include "platform/input/input.h"
#include "platform/packages/ads/simulated_mediation.h"
#include "platform/runtime/runtime.h"

namespace outrider {

void StorePage::describe(engine::TypeInfo<StorePage>& t) {
    t.name("StorePage")
        .field("scheme", &StorePage::scheme)
        .field("host", &StorePage::host)
        .rule([](const StorePage& page, engine::RuleReport& report) {
            // One reason covers both fields, so the scheme decides which is blamed: "ftp" puts the
            // problem on scheme, while "https" with a refused host puts it on host.
            if (auto why = storeSettingsRefusal(page.scheme, page.host))
                report.problem(page.scheme == "https" || page.scheme == "http" ? "host" : "scheme",
                               *why + "; the default store page would open");
        });
}

void AdvertSettings::describe(engine::TypeInfo<AdvertSettings>& t) {
    t.name("AdvertSettings")
        .field("fill", &AdvertSettings::fill)
        .rule([](const AdvertSettings& adverts, engine::RuleReport& report) {
            // The negated range also catches NaN, which fails every comparison; 0 and 1 themselves
            // pass.
            if (!(adverts.fill >= 0.f && adverts.fill <= 1.f))
                report.problem("fill", fmt::format("the fill is a chance from 0 to 1, found {}",
                                                   adverts.fill));
        });
}

void LookSettings::describe(engine::TypeInfo<LookSettings>& t) {
    t.name("LookSettings")
        .field("mouseSensitivity", &LookSettings::mouseSensitivity)
        .field("invertY", &LookSettings::invertY)
        .rule([](const LookSettings& look, engine::RuleReport& report) {
            if (!(look.mouseSensitivity > 0.f && look.mouseSensitivity <= 10.f))
                report.problem("mouseSensitivity",
                               fmt::format("the mouse sensitivity is above 0 and at most 10, "
                                           "found {}",
                                           look.mouseSensitivity));
        });
}

// firstScene has no rule because a record cannot see which scenes exist; firstSceneProblem() in
// check_command.cpp looks it up in the index.
void ProgramSettings::describe(engine::TypeInfo<ProgramSettings>& t) {
    t.name("ProgramSettings")
        .field("firstScene", &ProgramSettings::firstScene)
        .field("storePage", &ProgramSettings::storePage)
        .field("adverts", &ProgramSettings::adverts)
        .field("look", &ProgramSettings::look);
}

void applySettings(const ProgramSettings& settings, engine::Runtime& runtime) {
    engine::Engine& e = *runtime.engine;
    GameSettings* game = e.findService<GameSettings>();
    // A service already present is updated in place, and only its two store members change.
    if (!game) game = &e.addService<GameSettings>();
    game->storeScheme = settings.storePage.scheme;
    game->storeHost = settings.storePage.host;
    // A runtime may come without adverts or input; the settings for a null one are skipped.
    if (runtime.adverts) runtime.adverts->setDefaultFill(settings.adverts.fill);
    if (runtime.input) {
        runtime.input->setMouseSensitivity(settings.look.mouseSensitivity);
        runtime.input->setLookInverted(settings.look.invertY);
    }
}

}  // namespace outrider
