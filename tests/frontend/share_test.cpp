// The share button: the send intent goes through the Android bridge with the store page link
// from the settings, in the subject after the greeting and alone in the text.
#include <gtest/gtest.h>

#include "frontend/share.h"
#include "game_common/game_settings.h"
#include "platform/app/recording_android_bridge.h"
#include "test_world.h"

namespace {

TEST(Share, SendsTheStorePageThroughTheAndroidSendIntent) {
    testworld::TestWorld w;
    auto& settings = w.engine().addService<outrider::GameSettings>();
    settings.storeHost = "staging.example.com:8443";
    auto& button = w.make("ShareButton").addComponent<outrider::share>();
    button.shareus();

    const std::string url =
        "https://staging.example.com:8443/store/apps/details?id=net.tallowmere.outrider";
    const std::string line =
        "start intent: action android.intent.action.SEND, type text/plain, "
        "subject \"Hi Guys Download This Game At " +
        url + "\", text \"" + url + "\"";
    auto& bridge = w.engine().service<engine::RecordingAndroidBridge>();
    EXPECT_EQ(bridge.startedIntents(), std::vector<std::string>{line});
    EXPECT_TRUE(w.logged(line));
    EXPECT_EQ(bridge.calls().back(), "call object#2.startActivity(object#1)");
    EXPECT_EQ(w.errorCount(), 0u);
}

}  // namespace
