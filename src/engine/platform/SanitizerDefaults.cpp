// Defaults for the address and leak sanitizers in sanitised builds (the program, the tests, the
// benchmarks and the fuzz targets all link this library). Options given in ASAN_OPTIONS or
// LSAN_OPTIONS still take precedence.
#ifndef __has_feature
#define __has_feature(x) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)

// Mesa's GL libraries, loaded at run time by SDL, use dynamic thread-local storage that the
// leak checker of GCC 12 reads wrongly when it walks the threads at exit ("Tracer caught signal
// 11", a fatal error instead of a report). Without the __tls_get_addr interception the walk is
// sound; thread-local storage is still scanned as part of each thread's static TLS block.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Leaks of system libraries, not of ours: libdbus (loaded by SDL's X11 video driver, e.g.
// under Xvfb) keeps a buffer until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

#endif
