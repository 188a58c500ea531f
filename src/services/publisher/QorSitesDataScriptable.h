#pragma once
// The publisher's web and store pages per site, looked up by package name: the first entry
// whose site name occurs in the package name (ignoring case) wins.

#include <optional>
#include <string>
#include <vector>

struct QorSitesData {
  std::string siteName;
  std::string website;
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;
  std::string urlPlayStoreAccount;
  std::string urlAppStoreAccount;
};

struct QorSitesDataScriptable {
  std::vector<QorSitesData> listOfSitesData;

  std::optional<QorSitesData> GetSiteData(const std::string& packageName) const;
};
