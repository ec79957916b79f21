#pragma once
// Attribute texts of the face terminal library: name="value" pairs, with or without blanks
// around "=" (the device text writes `name = "value"`). Plain C++.
#include <optional>
#include <string>
#include <string_view>

namespace terminals {

// Value of the first well-formed occurrence of `name` [blanks] = [blanks] "value".
// The name must start the text or follow a blank or "(" so that "id" does not match "dev_id".
std::optional<std::string> faceAttribute(std::string_view text, std::string_view name);

// Escapes nothing: a value holding a double quote or a line break cannot be written; such
// characters are replaced by blanks.
std::string faceValue(std::string_view value);

} // namespace terminals
