// loader MODULE OPTIONS: runs the module, and unloads it when the options hold "dlclose".

#include <cstring>

#include <dlfcn.h>

namespace {

void (*s_lateChange)() = nullptr;

// A host's static object, made before main(): its destructor runs after every static object made
// since, of Qt's and of the library's, and after the exit handlers registered since.
struct LateChanger {
    ~LateChanger()
    {
        if (s_lateChange)
            s_lateChange();
    }
} s_lateChanger;

} // namespace

int main(int, char** argv)
{
    void* const module = ::dlopen(argv[1], RTLD_NOW);
    void* const entry = module ? ::dlsym(module, "hostMain") : nullptr;
    if (!entry)
        return 2;
    s_lateChange = reinterpret_cast<void (*)()>(::dlsym(module, "hostLateChange"));
    reinterpret_cast<void (*)(const char*)>(entry)(argv[2]);
    if (!std::strstr(argv[2], "dlclose"))
        return 0;
    s_lateChange = nullptr;
    return ::dlclose(module);
}
