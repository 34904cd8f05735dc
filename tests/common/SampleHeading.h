#pragma once

// Header only: for tests that link the report engine.

#include "foundation/report/ReportHeading.h"

namespace celvano::test {

// The business heading the report tests print with (no logo).
inline ReportHeading sampleHeading()
{
    return {QStringLiteral("Al-Madina Mobile Zone"), QStringLiteral("Shop 14, Hall Road, Lahore"),
            QStringLiteral("0300-1234567"), QString()};
}

} // namespace celvano::test
