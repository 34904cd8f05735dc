#pragma once

#include <QString>
#include <QStringList>

namespace celvano {

// The fixed web addresses of the maker's menu and the About box's details.
namespace links {
inline const QString WebSite = QStringLiteral("https://celvano.example/");
inline const QString Tutorial = QStringLiteral("https://celvano.example/tutorial");
inline const QString WebSiteLabel = QStringLiteral("www.celvano.example");
inline const QString Email = QStringLiteral("support@celvano.example");
} // namespace links

// The calculator to start: the configured program when it can be found, else the first
// found of the usual desktop calculators; empty when there is none. `searchPaths`
// replaces PATH (tests).
QString findCalculator(const QString &configured, const QStringList &searchPaths = {});

} // namespace celvano
