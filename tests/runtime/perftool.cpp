// A tracing library for the tests. It notes its calls in the file "trace" of the working directory.

#include <cstdio>
#include <cstring>

// The entry points are exported under their plain C names, so that a program can look them up at
// run time, and they return fixed values that a test can recognise.
#define ENTRY extern "C" __attribute__((visibility("default")))

namespace {

void note(const char* call, int category = 0, int nameId = 0, int detailId = 0)
{
    // Closing the file after each note puts the text there at once, and appending keeps the notes
    // in the order of the calls.
    std::FILE* const file = std::fopen("trace", "a");
    // A category of 0 picks the short form, and fprintf ignores the arguments left over.
    std::fprintf(file, category ? "%s(%d,%d,%d) " : "%s ", call, category, nameId, detailId);
    std::fclose(file);
}

} // namespace

using Id = unsigned short;

ENTRY int PerfToolInit()
{
    note("init");
    return -7;
}

#ifdef HAS_TERM
ENTRY void PerfToolTerm()
{
    note("term");
}
#endif

ENTRY void PerfToolTermForce()
{
    note("force");
}

ENTRY Id AddToStrTable(const char* text)
{
    return 100 + std::strlen(text);
}

ENTRY void PerfLogBegin(Id category, Id nameId, Id detailId)
{
    note("begin", category, nameId, detailId);
}

ENTRY void PerfLogBegin2(Id, const char* name, const char*, Id* nameId, Id* detailId)
{
    note(name);
    *nameId = 8;
    *detailId = 9;
}

ENTRY void PerfLogEnd(Id category, Id nameId, Id detailId)
{
    note("end", category, nameId, detailId);
}

ENTRY long PerfToolGetBeginPerfCount()
{
    return 1L << 40;
}
