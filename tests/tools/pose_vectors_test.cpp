// `marionette-tool pose` against reference outputs computed independently:
// step, playing, integers and errors exactly; time as a 32-bit float; pos,
// rot and world within 1e-4 x max(1, |value|).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_tool.h"

namespace marionette {
namespace {

namespace fs = std::filesystem;

// Runs the tool's pose command once for each reference found in the vectors folder and compares
// what it prints, line by line, with the stored lines. Both lines are cut into tokens and the two
// token lists are walked in step, so key order must match while spacing between tokens may differ.
// The latest key decides how closely a number must agree. A mismatch comes back as text, and an
// empty text means the lines agree.
struct Token {
  enum Kind { Punctuation, String, Number, Word } kind;
  std::string text;
};

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '"') {
      const std::size_t end = line.find('"', i + 1);
      tokens.push_back({Token::String, line.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (std::strchr("{}[]:,", c)) {
      tokens.push_back({Token::Punctuation, std::string(1, c)});
      ++i;
    } else {
      std::size_t end = i;
      while (end < line.size() && !std::strchr("{}[]:, ", line[end])) ++end;
      // The first character alone decides: -1.5e-3 is a number, while true and null are words and
      // are compared as text.
      const bool number = c == '-' || std::isdigit(static_cast<unsigned char>(c));
      tokens.push_back({number ? Token::Number : Token::Word, line.substr(i, end - i)});
      i = end;
    }
  }
  return tokens;
}

// Compares one output line with its reference; returns what differs.
std::string CompareLine(const std::string& actual, const std::string& expected) {
  const auto a = Tokenize(actual);
  const auto e = Tokenize(expected);
  if (a.size() != e.size()) return "different shape";
  std::string field;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != e[i].kind) return "different kind of value after " + field;
    // A string followed by a colon is a key. It stays in force until the next key, so in "pos":
    // [1, 2, 3] all three numbers are judged as pos.
    if (a[i].kind == Token::String && i + 1 < a.size() && a[i + 1].text == ":") field = a[i].text;
    if (a[i].kind != Token::Number) {
      if (a[i].text != e[i].text) return field + ": " + a[i].text + " vs " + e[i].text;
      continue;
    }
    const double x = std::stod(a[i].text), y = std::stod(e[i].text);
    bool same;
    if (field == "pos" || field == "rot" || field == "world") {
      // The margin grows with the reference: 2000 allows 0.2 either way, while 0.5 still allows
      // 0.0001.
      same = std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
    } else if (field == "time" || field == "step") {
      // 0.1 and 0.100000001 narrow to the same float and so agree.
      same = static_cast<float>(x) == static_cast<float>(y);
    } else {
      same = x == y;
    }
    if (!same) return field + ": " + a[i].text + " vs " + e[i].text;
  }
  return {};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PoseVectors : public ::testing::TestWithParam<std::string> {};

TEST_P(PoseVectors, AgreesWithTheReference) {
  const fs::path base = fs::path(MARIONETTE_VECTORS_DIR) / GetParam();
  std::vector<std::string> args{"pose", base.string() + ".ani"};
  // A file that cannot be opened reads as empty text, so a case without .args runs with no extra
  // arguments.
  std::istringstream arg_words(FileText(base.string() + ".args"));
  for (std::string word; arg_words >> word;) args.push_back(word);

  const auto run = testing::RunTool(MARIONETTE_TOOL, args);
  const auto actual = Lines(run.output);
  const auto expected = Lines(FileText(base.string() + ".jsonl"));
  // Stops here on a different count, since the loop below indexes both lists with one counter.
  ASSERT_EQ(actual.size(), expected.size()) << run.output;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(CompareLine(actual[i], expected[i]), "") << "line " << i + 1;
  }
  const bool ends_in_error = expected.back().find("\"error\"") != std::string::npos;
  EXPECT_EQ(run.status, ends_in_error ? 1 : 0);
}

std::vector<std::string> VectorNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(MARIONETTE_VECTORS_DIR)) {
    if (entry.path().extension() == ".jsonl") names.push_back(entry.path().stem().string());
  }
  // A directory is listed in no particular order; sorting keeps the test order stable.
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Vectors, PoseVectors, ::testing::ValuesIn(VectorNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest takes only letters, digits and underscores here, and the
                           // names must differ: walk-1 becomes vwalk_1, and so would walk_1.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return "v" + name;
                         });

}  // namespace
}  // namespace marionette
