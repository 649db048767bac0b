/*
 * Pins down the key script grammar with two tables: texts that must parse to an exact list of
 * presses, and texts that must raise a core::PlatformError. Each row feeds one parameterised test,
 * and the PrintTo overloads make gtest show a failing row by its script text. Frames count from 1,
 * and both ends of a range belong to the press.
 */
#include "platform/window/key_script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/errors.h"
#include "platform/window/virtual_keys.h"

namespace platform {

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScriptedPress, not in the unnamed one below.
void PrintTo(const ScriptedPress& press, std::ostream* out) {
  *out << press.first_frame << "-" << press.last_frame << ":" << press.key_code;
}

namespace {

struct ParseCase {
  const char* text;
  KeyScript expected;
};

void PrintTo(const ParseCase& test, std::ostream* out) { *out << '"' << test.text << '"'; }

class KeyScriptParse : public testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParse, GivesThePresses) {
  EXPECT_EQ(ParseKeyScript(GetParam().text), GetParam().expected);
}

// A lone frame N stands for the range N-N, so "10:down" gives {10, 10}. 2147483646, one below the
// largest signed 32-bit value, is the last frame accepted.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParse,
    testing::Values(
        ParseCase{"", {}},
        ParseCase{"1:space", {{1, 1, VK_SPACE}}},
        ParseCase{"2-30:left", {{2, 30, VK_LEFT}}},
        ParseCase{"5-5:escape", {{5, 5, VK_ESCAPE}}},
        ParseCase{"1:right,3-4:up,10:down",
                  {{1, 1, VK_RIGHT}, {3, 4, VK_UP}, {10, 10, VK_DOWN}}},
        ParseCase{"2147483646:space", {{2147483646, 2147483646, VK_SPACE}}}));

struct RejectCase {
  const char* text;
  const char* says;  // part of the error message
};

void PrintTo(const RejectCase& test, std::ostream* out) { *out << '"' << test.text << '"'; }

class KeyScriptReject : public testing::TestWithParam<RejectCase> {};

TEST_P(KeyScriptReject, NamesTheItemAndTheFault) {
  try {
    // Returning at all is the failure here. An exception of another type passes the catch and
    // fails the test too.
    ParseKeyScript(GetParam().text);
    FAIL() << "accepted " << GetParam().text;
  } catch (const core::PlatformError& error) {
    EXPECT_EQ(error.Operation(), "key script");
    EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
  }
}

// The messages show the frame part split at its first dash: "-1" has an empty first number, and
// "1-2-3" leaves "2-3" as its last. A trailing or doubled comma makes an empty item, which is an
// error. 2147483647 still reads as a number and fails the range check, while the twenty-digit
// value is refused as no number.
INSTANTIATE_TEST_SUITE_P(
    Malformed, KeyScriptReject,
    testing::Values(RejectCase{"space", "\"space\": expected FRAME:KEY"},
                    RejectCase{"1:enter", "unknown key \"enter\""},
                    RejectCase{"1:Space", "unknown key \"Space\""},
                    RejectCase{"1:", "unknown key \"\""},
                    RejectCase{":left", "\"\" is not a frame number"},
                    RejectCase{"x:left", "\"x\" is not a frame number"},
                    RejectCase{"1-:left", "\"\" is not a frame number"},
                    RejectCase{"+1:left", "\"+1\" is not a frame number"},
                    RejectCase{"-1:left", "\"\" is not a frame number"},
                    RejectCase{"1-2-3:left", "\"2-3\" is not a frame number"},
                    RejectCase{" 1:left", "\" 1\" is not a frame number"},
                    RejectCase{"0:left", "frame 0 is outside 1 to"},
                    RejectCase{"2147483647:left", "outside 1 to 2147483646"},
                    RejectCase{"99999999999999999999:left", "is not a frame number"},
                    RejectCase{"5-3:up", "\"5-3:up\": the last frame is before the first"},
                    RejectCase{"1:left,", "\"\": expected FRAME:KEY"},
                    RejectCase{"1:left,,2:up", "\"\": expected FRAME:KEY"},
                    RejectCase{"1:left,2;up", "\"2;up\": expected FRAME:KEY"}));

}  // namespace
}  // namespace platform
