// Three small definitions that the MinGW-w64 start-up code asks for, written here so that the
// library objects that would provide them stay out of the programs: those objects carry a licence
// that wants its notice shipped beside every copy, and a patch program goes out alone. Each does
// what the start-up code expects of it and nothing more.
//
// The declarations are written out instead of taken from the C headers, which declare the
// functions as imports from msvcrt.dll.

extern "C" {

// Read by the start-up code to decide whether to install its debug report for math errors.
int _MINGW_INSTALL_DEBUG_MATHERR = 0;

using InvalidParameterHandler = void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*,
                                               unsigned, unsigned long);

// Stores the handler and gives the one it replaces. msvcrt.dll never calls it.
InvalidParameterHandler __cdecl _set_invalid_parameter_handler(InvalidParameterHandler handler) {
    static InvalidParameterHandler current = nullptr;
    InvalidParameterHandler previous = current;
    current = handler;
    return previous;
}

// msvcrt.dll's array of standard streams; each of its records is 32 bytes long.
__declspec(dllimport) extern char _iob[];

// Gives stdin, stdout or stderr (index 0, 1 or 2) for the start-up code's error reports.
void* __cdecl __acrt_iob_func(unsigned index) { return _iob + index * 32; }

}  // extern "C"
