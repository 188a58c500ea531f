/*
 * Finds the pages of a site by searching the lowercased package name for the lowercased name of
 * each site in list order.
 */
#include "services/publisher/QorSitesDataScriptable.h"

#include <cctype>

namespace {
std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a signed char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::optional<QorSitesData> QorSitesDataScriptable::GetSiteData(
    const std::string& packageName) const {
  const std::string package = Lower(packageName);
  for (const QorSitesData& site : listOfSitesData)
    if (package.find(Lower(site.siteName)) != std::string::npos) return site;
  return std::nullopt;
}
