// The leak checker of the sanitizer build reads this hook when the test binary starts. The
// system's drivers keep allocations for the life of the process on purpose (Mesa's shader
// compiler and LLVM, the X and D-Bus client libraries, SDL's device lists, fontconfig);
// only these libraries are excused, so a leak in our own code still fails the tests.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libfontconfig\n";
}
