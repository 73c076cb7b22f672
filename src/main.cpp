#include "app/AppVersion.h"
#include "app/Startup.h"
#include "cli/CommandLine.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    // Answered before any application object exists, so it needs no display.
    if (AppVersion::AskedForVersion(argc, argv)) {
        std::printf("%s\n", AppVersion::VersionLine().toUtf8().constData());
        return 0;
    }
    if (CommandLine::IsCommand(argc, argv))
        return CommandLine::Run(argc, argv);
    return Startup::Run(argc, argv);
}
