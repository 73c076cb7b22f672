#include "app/App.h"
#include "data/ZRDataSource.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovo-accounts"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kovo Accounts"));
    QApplication::setApplicationVersion(QStringLiteral(KOVO_VERSION));

    App app;
    if (!app.SetmDataFile()) {
        std::fprintf(stderr, "Unable to open the data file.\n");
        return 1;
    }
    std::printf("Data file open: %s\n", qPrintable(App::DataSource()->DatabaseName()));
    return 0;
}
