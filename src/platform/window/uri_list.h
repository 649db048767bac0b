#pragma once
// The files a dropped text/uri-list names: lines of URIs ending in CR LF (a
// bare LF is taken too), '#' starting a comment line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path of a file URI on this machine ("file:///p", "file:/p", or
// "file://HOST/p" with HOST "localhost" or `this_host`), %-escapes decoded;
// nothing for other schemes and hosts, a malformed escape or an escaped NUL.
std::optional<std::string> FilePathOfUri(std::string_view uri, std::string_view this_host);

// The paths of the list's local file URIs, in its order.
std::vector<std::string> FilePathsOfUriList(std::string_view list, std::string_view this_host);

}  // namespace platform
