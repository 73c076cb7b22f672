// The query benchmarks' entry: a Qt application without widgets around
// Google Benchmark (the program links the core library only).
#include "BenchSupport.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    const bool listing = KovoBench::start(&argc, argv);
    QGuiApplication application(argc, argv);
    return KovoBench::run(&argc, argv, listing);
}
