#include "app/AppVersion.h"
#include "app/Startup.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    // Answered before any application object exists, so it needs no display.
    if (AppVersion::AskedForVersion(argc, argv)) {
        std::printf("%s\n", AppVersion::VersionLine().toUtf8().constData());
        return 0;
    }
    return Startup::Run(argc, argv);
}
