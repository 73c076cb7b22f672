#pragma once

#include <QString>

// The program's version as the about box and the command line show it.
namespace AppVersion {

enum class ReleaseStage { Development, Alpha, Beta, Final };

// The stage of this build: KOVO_RELEASE_STAGE set to 0 (development),
// 1 (alpha), 2 (beta) or 3 (final release) when building; final otherwise.
ReleaseStage CurrentStage();

// "v1.4.2-37 - b": v, major.minor.bug-fix, "-", the build number, then
// " - d", " - a" or " - b" for a development, alpha or beta build and
// nothing for a final release.
QString Label(int major, int minor, int bugFix, const QString& build, ReleaseStage stage);

// The label of this program.
QString CurrentLabel();

// "Kovo Accounts 1.0.0": what --version prints, the package's version.
QString VersionLine();

// Whether the command line asks only for the version (--version or -v before
// a "--" that ends the options).
bool AskedForVersion(int argc, const char* const* argv);

} // namespace AppVersion
