#pragma once
// Package ids that come from a server go into store addresses and picture paths only when they
// look like package ids: letters, digits, "_" and "." (at most 200 characters).

#include <string>

bool LooksLikePackageId(const std::string& id);
