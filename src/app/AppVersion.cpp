#include "app/AppVersion.h"

#ifndef KOVO_RELEASE_STAGE
#define KOVO_RELEASE_STAGE 3
#endif

namespace AppVersion {

ReleaseStage CurrentStage()
{
    static_assert(KOVO_RELEASE_STAGE >= 0 && KOVO_RELEASE_STAGE <= 3, "KOVO_RELEASE_STAGE is 0 to 3");
    return static_cast<ReleaseStage>(KOVO_RELEASE_STAGE);
}

QString Label(int major, int minor, int bugFix, const QString& build, ReleaseStage stage)
{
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

} // namespace AppVersion
