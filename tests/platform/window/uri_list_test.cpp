/*
 * Checks how file URIs become local paths, one at a time through FilePathOfUri and then as a whole
 * list through FilePathsOfUriList. Both are given a host name, here "studio": a URI with that
 * host, localhost or no host gives a path, while another host, another scheme, a relative path or
 * a bad escape gives nothing.
 */
#include "platform/window/uri_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

struct UriCase {
  const char* name;
  const char* uri;
  // nullopt means the URI is refused as a whole: "a%2" gives no path at all, not the "a" decoded
  // before the broken escape.
  std::optional<std::string> path;
};

class FileUri : public testing::TestWithParam<UriCase> {};

TEST_P(FileUri, GivesTheLocalPathOrNothing) {
  EXPECT_EQ(FilePathOfUri(GetParam().uri, "studio"), GetParam().path) << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(
    Uris, FileUri,
    testing::Values(
        UriCase{"NoHost", "file:///home/ann/walk.mdl", "/home/ann/walk.mdl"},
        UriCase{"Localhost", "file://localhost/tmp/a.mdl", "/tmp/a.mdl"},
        UriCase{"LocalhostAnyCase", "FILE://LocalHost/tmp/a.mdl", "/tmp/a.mdl"},
        UriCase{"ThisHost", "file://studio/tmp/a.mdl", "/tmp/a.mdl"},
        UriCase{"OneSlash", "file:/tmp/a.mdl", "/tmp/a.mdl"},
        UriCase{"Escapes", "file:///tmp/my%20files/caf%C3%A9%2b%2F.mdl",
                "/tmp/my files/café+/.mdl"},
        UriCase{"OtherHost", "file://elsewhere/tmp/a.mdl", std::nullopt},
        UriCase{"HostLikeLocalhost", "file://localhostx/tmp/a.mdl", std::nullopt},
        UriCase{"OtherScheme", "http://studio/a.mdl", std::nullopt},
        UriCase{"NoPath", "file://studio", std::nullopt},
        UriCase{"RelativePath", "file:a.mdl", std::nullopt},
        UriCase{"EscapeCutShort", "file:///tmp/a%2", std::nullopt},
        UriCase{"EscapeAtTheEnd", "file:///tmp/a%", std::nullopt},
        UriCase{"EscapeNotHex", "file:///tmp/a%zz", std::nullopt},
        UriCase{"EscapedNul", "file:///tmp/a%00b", std::nullopt}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

TEST(UriList, TakesTheLocalFilesInOrderSkippingCommentsAndOthers) {
  const char* list =
      "# dragged from a file manager\r\n"
      "file:///tmp/one.mdl\r\n"
      "http://studio/two.mdl\r\n"
      "\r\n"
      "file:///tmp/three%20four.mdl\n"
      "file:///tmp/five.mdl";  // the last line may end without CR LF
  // Six lines go in and three paths come out: the # line, the http line and the blank one are
  // dropped, and a bare LF ends a line as CR LF does.
  EXPECT_EQ(FilePathsOfUriList(list, "studio"),
            (std::vector<std::string>{"/tmp/one.mdl", "/tmp/three four.mdl", "/tmp/five.mdl"}));
  EXPECT_TRUE(FilePathsOfUriList("", "studio").empty());
}

}  // namespace
}  // namespace platform
