// The least that a Qt program can do to print a version.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    std::puts("12.1.0.23456");
}
