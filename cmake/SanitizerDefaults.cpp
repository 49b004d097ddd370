// Linked into every executable of an AddressSanitizer build: options the runtime reads before any
// from ASAN_OPTIONS.
//
// intercept_tls_get_addr=0: the runtime's bookkeeping of dynamically loaded libraries' thread-local
// blocks guesses their bounds from a header that this C library no longer writes; a block that
// happens to start 16 bytes into a page is read as a bogus range, and the leak check at exit faults
// scanning it ("Tracer caught signal 11"), depending only on where the allocations landed. The
// blocks are ordinary heap blocks that each thread's descriptor reaches, so the check still sees
// what they hold.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
