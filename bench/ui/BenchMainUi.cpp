// The window benchmarks' entry: a Qt application (off screen, so windows
// and report windows can be built without a display) around Google Benchmark.
#include "BenchSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const bool listing = KovoBench::start(&argc, argv);
    QApplication application(argc, argv);
    return KovoBench::run(&argc, argv, listing);
}
