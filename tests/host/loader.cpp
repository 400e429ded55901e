// loader MODULE OPTIONS: runs the module, and unloads it when the options hold "dlclose".

#include <cstring>

#include <dlfcn.h>

int main(int, char** argv)
{
    void* const module = ::dlopen(argv[1], RTLD_NOW);
    void* const entry = module ? ::dlsym(module, "hostMain") : nullptr;
    if (!entry)
        return 2;
    reinterpret_cast<void (*)(const char*)>(entry)(argv[2]);
    return std::strstr(argv[2], "dlclose") ? ::dlclose(module) : 0;
}
