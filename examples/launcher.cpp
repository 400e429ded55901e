// The smallest host of the configuration tool: `launcher -version`, `launcher -showallinone`.

#include <cstdio>
#include <vector>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    void* const library = dlopen(CRUX_LIBRARY, RTLD_LAZY);
    void* const xmain = library ? dlsym(library, "xmain") : nullptr;
    if (!xmain) {
        std::fprintf(stderr, "launcher: %s\n", dlerror());
        return 1;
    }

    // The tool's application object refers to the arguments until the process ends.
    static char moduleSwitch[] = "-auxtool";
    static std::vector<char*> arguments(argv, argv + argc + 1);
    arguments.insert(arguments.begin() + 1, moduleSwitch);
    return reinterpret_cast<int (*)(int, char**)>(xmain)(argc + 1, arguments.data());
}
