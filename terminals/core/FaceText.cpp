#include "FaceText.h"

namespace terminals {

// faceAttribute tries each occurrence of the name until one is well formed; faceValue makes a
// value writable by turning quotes and line breaks into blanks.
std::optional<std::string> faceAttribute(std::string_view text, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // For `dev_id = "0" id="7"` and name "id", the hit inside dev_id follows '_' and is skipped;
    // the next follows a blank and yields "7".
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '(' && text[at - 1] != '\t') continue;
        std::size_t p = at + name.size();
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p >= text.size() || text[p] != '=') continue;
        ++p;
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p >= text.size() || text[p] != '"') continue;
        const std::size_t end = text.find('"', p + 1);
        // An opening quote without a closing one ends the search at once with no value.
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(text.substr(p + 1, end - p - 1));
    }
    return std::nullopt;
}

std::string faceValue(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '"' || c == '\n' || c == '\r') c = ' ';
    return out;
}

} // namespace terminals
