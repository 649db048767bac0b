#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

constexpr char32_t kBad = core::kReplacementCharacter;

struct TextCase {
  std::string_view utf8;
  std::vector<char32_t> codes;  // what taking code points until none are left gives
};

class Utf8Text : public testing::TestWithParam<TextCase> {};

TEST_P(Utf8Text, GivesItsCodePointsOneByOne) {
  std::string_view text = GetParam().utf8;
  std::vector<char32_t> codes;
  while (!text.empty()) codes.push_back(core::TakeCodePoint(text));
  EXPECT_EQ(codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, Utf8Text,
    testing::Values(TextCase{" a\x7F", {0x20, 0x61, 0x7F}},
                    TextCase{"Fl\xC3\xA9" "ches", {'F', 'l', 0xE9, 'c', 'h', 'e', 's'}},
                    TextCase{"\xC2\x80\xDF\xBF", {0x80, 0x7FF}},              // two-byte range
                    TextCase{"\xE0\xA0\x80\xE2\x82\xAC!", {0x800, 0x20AC, '!'}},
                    TextCase{"\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},    // around the surrogates
                    TextCase{"\xEF\xBF\xBF", {0xFFFF}},
                    TextCase{"\xF0\x90\x80\x80\xF0\x9F\x98\x80", {0x10000, 0x1F600}},
                    TextCase{"\xF4\x8F\xBF\xBF", {0x10FFFF}}));

// Each malformed sequence reads as U+FFFD and takes one byte; the bytes after
// it are read afresh, so a continuation byte left over reads as U+FFFD too.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Utf8Text,
    testing::Values(TextCase{"\x80x", {kBad, 'x'}},                             // stray continuation
                    TextCase{"\xFFx\xF5\x80", {kBad, 'x', kBad, kBad}},        // no sequence starts so
                    TextCase{"\xC3", {kBad}},                                   // cut short
                    TextCase{"\xE2\x82", {kBad, kBad}},
                    TextCase{"\xF0\x9F\x98", {kBad, kBad, kBad}},
                    TextCase{"\xE2\x82x", {kBad, kBad, 'x'}},                  // broken off
                    TextCase{"\xC3" "a", {kBad, 'a'}},
                    TextCase{"\xC0\xAF", {kBad, kBad}},                         // overlong
                    TextCase{"\xC1\xBF", {kBad, kBad}},
                    TextCase{"\xE0\x9F\xBF", {kBad, kBad, kBad}},
                    TextCase{"\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
                    TextCase{"\xED\xA0\x80", {kBad, kBad, kBad}},               // surrogates
                    TextCase{"\xED\xBF\xBF", {kBad, kBad, kBad}},
                    TextCase{"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}}));  // above U+10FFFF

}  // namespace
