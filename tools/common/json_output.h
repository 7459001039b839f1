// The JSON that the test tools print and log (smdriver's answers, linkprobe's findings, the
// simulator's event log), written by one library. Objects keep their fields in the order
// they were set, so a line reads like the code that built it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tools {

using JsonValue = nlohmann::ordered_json;

// One line of JSON. Text from outside (window titles, list items) can hold invalid UTF-16,
// whose UTF-8 is then invalid too: the library writes U+FFFD in its place instead of throwing.
inline std::string JsonText(const JsonValue& value) {
  return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

}  // namespace tools
