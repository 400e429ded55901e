#include <crux/crux.h>

#include <cstdio>

int main()
{
    crux::init("Tallowin", "Rudezo", "6.0", "host");
    std::printf("%s %#x\n", qPrintable(crux::appName()), crux::lang::toLCID("de-DE", 0));
}
