/*
 * Forwards tracing calls to a library that is loaded at run time, and only if the command line
 * asks for it. The first PerfEnvInitImpl loads it and fills s_tool; the forwarding functions call
 * through s_tool without a check, since an entry point that was not found does nothing. Starts are
 * counted, and the end that brings the count to 0 tears down, as PerfEnvTermForce does at once.
 */
#include <crux/runtime/perfproxy.h>

#include "base/files/wholefile.h"
#include "runtime/dirs_p.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include <dlfcn.h>

namespace PerfProxy {

// Set once the entry points are filled and cleared first in the teardown, so callers can skip
// their tracing by testing it.
bool g_perfToolEnabled = false;

namespace {

// A function of the tracing library. Calling one that it lacks does nothing and gives 0.
template <typename Result, typename... Arguments>
class EntryPoint
{
public:
    EntryPoint() = default;
    // The handle must not be null, with which glibc's dlsym would search the whole process
    // instead.
    EntryPoint(void* library, const char* name)
        : m_function(reinterpret_cast<decltype(m_function)>(::dlsym(library, name)))
    {}

    explicit operator bool() const { return m_function != nullptr; }

    Result operator()(Arguments... arguments) const
    {
        // For a function that returns nothing, Result() is void as well, so one expression serves
        // both kinds.
        return m_function ? m_function(arguments...) : Result();
    }

private:
    Result (*m_function)(Arguments...) = nullptr;
};

using Id = unsigned short;

struct EntryPoints {
    EntryPoint<int> init;
    EntryPoint<void> term, termForce;
    EntryPoint<void, Id, Id, Id> logBegin, logEnd;
    EntryPoint<void, Id, const char*, const char*, Id*, Id*> logBegin2, logEnd2;
    EntryPoint<Id, const char*> addToStrTable;
    EntryPoint<void, const char*, Id> stubBegin, stubEnd;
    EntryPoint<int, unsigned short*, int> getLogFilePath;
    EntryPoint<std::int64_t> getBeginPerfCount;
};

// The names fill the fields by position. The constructor takes any name for any signature, so a
// swapped pair would compile and then call a function with the wrong arguments.
EntryPoints resolve(void* library)
{
    return {{library, "PerfToolInit"},
            {library, "PerfToolTerm"},
            {library, "PerfToolTermForce"},
            {library, "PerfLogBegin"},
            {library, "PerfLogEnd"},
            {library, "PerfLogBegin2"},
            {library, "PerfLogEnd2"},
            {library, "AddToStrTable"},
            {library, "PerfStubBegin"},
            {library, "PerfStubEnd"},
            {library, "PerfToolGetLogFilePath"},
            {library, "PerfToolGetBeginPerfCount"}};
}

std::atomic<std::int64_t> s_startCount{0};
bool s_awaitsTeardown = false;
void* s_library = nullptr;
EntryPoints s_tool;

// Far more than the kernel lets a process's arguments take, which is a few MiB.
constexpr qint64 kMaxCommandLine = qint64{16} << 20;

bool isTracingRequested()
{
    // Zero bytes separate the arguments, and the match may lie inside one, so "--PerfTool=1"
    // counts too. A failed read means no tracing.
    return crux::readWholeFile(QStringLiteral("/proc/self/cmdline"), kMaxCommandLine)
        .value_or(QByteArray())
        .contains("-PerfTool");
}

// Empty when there is no directory, or the current locale cannot spell it.
std::string libraryDirectory(const std::wstring& dir)
{
    if (dir.empty())
        return crux::dirs::exeDir().toStdString();
    // This call only measures, without the final zero: L"/opt/é" takes 7 bytes in UTF-8. The
    // second call then fills exactly that many, and the string adds its own end.
    const std::size_t length = std::wcstombs(nullptr, dir.c_str(), 0);
    if (length == static_cast<std::size_t>(-1))
        return {};
    std::string narrow(length, '\0');
    std::wcstombs(narrow.data(), dir.c_str(), length);
    return narrow;
}

void* loadLibrary(const std::wstring& dir)
{
    const std::string directory = libraryDirectory(dir);
    // An empty directory would otherwise name "/libperftool.so", at the root.
    if (directory.empty())
        return nullptr;
    return ::dlopen((directory + "/libperftool.so").c_str(), RTLD_LAZY | RTLD_GLOBAL);
}

void tearDown()
{
    // PerfEnvTermForce leaves the count as it is, so the last PerfEnvTermImpl still comes here.
    // The flag makes that second teardown do nothing.
    if (!std::exchange(s_awaitsTeardown, false))
        return;
    g_perfToolEnabled = false;
    void* const library = std::exchange(s_library, nullptr);
    // A library that ends its own tracing stays loaded, and can still be asked for its log file.
    if (s_tool.term) {
        s_tool.term();
        return;
    }
    // Emptied before the library is unloaded, so that later calls do nothing instead of jumping to
    // code that is gone.
    s_tool = {};
    if (library)
        ::dlclose(library);
}

} // namespace

std::int64_t PerfEnvInitImpl(const std::wstring& dir)
{
    // Only the first start goes on from here; the second returns 1 and the third 2.
    if (const std::int64_t earlierStarts = s_startCount++; earlierStarts != 0)
        return earlierStarts;

    s_awaitsTeardown = true;
    s_library = isTracingRequested() ? loadLibrary(dir) : nullptr;
    if (!s_library)
        return 0;
    s_tool = resolve(s_library);
    g_perfToolEnabled = true;
    return s_tool.init();
}

void PerfEnvTermImpl()
{
    // Each call must answer one PerfEnvInitImpl, as only the step from 1 to 0 tears down.
    if (--s_startCount == 0)
        tearDown();
}

void PerfEnvTermForce()
{
    s_tool.termForce();
    tearDown();
}

int PerfEnvGetLogFilePath(unsigned short* buffer, int size)
{
    return s_tool.getLogFilePath(buffer, size);
}

std::int64_t PerfToolGetBeginPerfCount()
{
    return s_tool.getBeginPerfCount();
}

void PerfLogBegin(Id category, Id nameId, Id detailId)
{
    s_tool.logBegin(category, nameId, detailId);
}

void PerfLogEnd(Id category, Id nameId, Id detailId)
{
    s_tool.logEnd(category, nameId, detailId);
}

void PerfLogBegin2(Id category, const char* name, const char* detail, Id* nameId, Id* detailId)
{
    s_tool.logBegin2(category, name, detail, nameId, detailId);
}

void PerfLogEnd2(Id category, const char* name, const char* detail, Id* nameId, Id* detailId)
{
    s_tool.logEnd2(category, name, detail, nameId, detailId);
}

void PerfStubBegin(const char* name, Id id)
{
    s_tool.stubBegin(name, id);
}

void PerfStubEnd(const char* name, Id id)
{
    s_tool.stubEnd(name, id);
}

// Both ids are 0 if no library is loaded at this moment, and nothing here asks for them again
// later.
KEnvState::KEnvState(const char* name, const char* detail)
    : nameId(s_tool.addToStrTable(name)), detailId(s_tool.addToStrTable(detail))
{}

} // namespace PerfProxy
