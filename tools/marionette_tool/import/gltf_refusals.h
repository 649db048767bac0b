#pragma once
// What tinygltf refuses, in our words: its messages name the fault in its
// own phrasing, several to a line; the import says one thing, naming the
// part of the file (an accessor, an image, a buffer, a property) where it can.
#include <string>

namespace marionette::tool::import {

// Our sentence for the first fault in tinygltf's `error` text.
std::string InOurWords(const std::string& error);

}  // namespace marionette::tool::import
