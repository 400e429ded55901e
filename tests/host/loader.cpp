// loader MODULE OPTIONS: runs the module, and unloads it when the options hold "dlclose".

#include <cstdlib>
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

// The module says when a leak checker could not tell: Qt never frees what it keeps for a thread
// that it did not start, a thread that still runs cannot be stopped to be looked at, and a process
// that ends from a second thread, or a forked child, leaves stacks unread that hold what the host
// still uses. Every other sanitizer report stays.
extern "C" int __lsan_is_turned_off()
{
    return std::getenv("HOST_ENDS_ELSEWHERE") != nullptr;
}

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
