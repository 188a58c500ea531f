/*
 * Tests an id's length and then its characters, so an empty id fails.
 */
#include "services/publisher/PackageId.h"

#include <cctype>

bool LooksLikePackageId(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  return true;
}
