// The window tests open and close many windows; each close lets SDL unload the GL libraries,
// and with them Mesa's driver. Memory those libraries keep for the life of the process would
// then be reported by the sanitizer build's leak checker as coming from an unknown module,
// which no suppression can name. Loading them once here, never to be unloaded, keeps their
// names on what they hold (lsan_suppressions.cpp excuses them by name).
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kept = [] {
    for (const char* library : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                                "libGLESv2.so.2", "libglapi.so.0"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    // Mesa's software driver, where the drivers live on Debian.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
