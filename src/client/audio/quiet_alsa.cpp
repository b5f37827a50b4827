#include "client/audio/quiet_alsa.h"

#include <dlfcn.h>

namespace client {
namespace {

// snd_lib_error_handler_t, spelled here so that no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// Sets ALSA's error printer (null: ALSA's own) in the library already loaded, if any.
void setHandler(void* library, AlsaErrorHandler handler) {
    if (!library) return;
    void* symbol = dlsym(library, "snd_lib_error_set_handler");
    if (!symbol) return;
    reinterpret_cast<SetAlsaErrorHandler>(symbol)(handler);
}

}  // namespace

QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
    setHandler(library_, &dropAlsaLine);
}

QuietAlsa::~QuietAlsa() {
    setHandler(library_, nullptr);
    if (library_) dlclose(library_);
}

}  // namespace client
