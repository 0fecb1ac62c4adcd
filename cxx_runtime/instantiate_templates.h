// Force-included into every C++ file of the Windows build. libstdc++ declares its string and
// stream templates as instantiated inside the library; those instantiations were compiled with
// exceptions and drag the whole exception runtime (about 200 KB) into the program. Instantiating
// them in our own -fno-exceptions code instead leaves only the std::__throw_* helpers, which
// no_exceptions.cpp replaces.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
