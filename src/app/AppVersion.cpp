/*
 * Builds the version label from the KOVO_VERSION_* and KOVO_BUILD_NUMBER macros and a release
 * stage fixed when building. It also spots a version request on the command line.
 */
#include "app/AppVersion.h"

#include <string_view>

#ifndef KOVO_RELEASE_STAGE
// With no stage given, the build counts as a final release.
#define KOVO_RELEASE_STAGE 3
#endif

namespace AppVersion {

ReleaseStage CurrentStage()
{
    // Rejects at compile time any stage outside the four enum values.
    static_assert(KOVO_RELEASE_STAGE >= 0 && KOVO_RELEASE_STAGE <= 3, "KOVO_RELEASE_STAGE is 0 to 3");
    return static_cast<ReleaseStage>(KOVO_RELEASE_STAGE);
}

QString Label(int major, int minor, int bugFix, const QString& build, ReleaseStage stage)
{
    // For 1, 4, 2 and build "37" this gives "v1.4.2-37", before any stage suffix.
    QString label = QStringLiteral("v%1.%2.%3-%4").arg(major).arg(minor).arg(bugFix).arg(build);
    switch (stage) {
    case ReleaseStage::Development:
        label += QStringLiteral(" - d");
        break;
    case ReleaseStage::Alpha:
        label += QStringLiteral(" - a");
        break;
    case ReleaseStage::Beta:
        label += QStringLiteral(" - b");
        break;
    case ReleaseStage::Final:
        break;
    }
    return label;
}

QString CurrentLabel()
{
    return Label(KOVO_VERSION_MAJOR, KOVO_VERSION_MINOR, KOVO_VERSION_PATCH,
                 QStringLiteral(KOVO_BUILD_NUMBER), CurrentStage());
}

QString VersionLine()
{
    return QStringLiteral("Kovo Accounts ") + QStringLiteral(KOVO_VERSION);
}

bool AskedForVersion(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program name. A "--" ends the options, so a later --version is an
    // argument and not a request.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--version" || argument == "-v")
            return true;
    }
    return false;
}

} // namespace AppVersion
