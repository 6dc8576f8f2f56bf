// Linked into every target of the AddressSanitizer build (cmake/ProjectOptions.cmake): the
// sanitizer's defaults for these programs, before any ASAN_OPTIONS of the environment.
//
// intercept_tls_get_addr=0: the leak check at exit stops every thread and reads its stack and
// thread-local blocks. GCC 12's runtime takes some thread-local blocks of libraries loaded at
// run time (the library stand-ins) for a layout of glibc before 2.25 and reads two words before
// the block as its bounds; the checker then dies ("Tracer caught signal 11", "LeakSanitizer has
// encountered a fatal error") after a test or program has finished well. glibc allocates those
// blocks with malloc and keeps them in the thread's block table, so the check still finds what
// they hold through the heap.
extern "C" __attribute__((visibility("default"), used)) char const* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
