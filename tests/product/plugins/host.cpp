// Prints the path of the list of the application "zil", if the library trusts it.

#include <crux/product/plugins.h>

#include <QCoreApplication>

#include <cstdio>

int main()
{
    QCoreApplication::setApplicationName("zil");
    std::fputs(qUtf8Printable(crux::pluginPlgFilePath()), stdout);
}
