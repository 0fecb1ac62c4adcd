#include "shell/shortening.h"

#include <vector>

namespace {

// Where each character of the UTF-8 text starts, and its end.
std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t k = 0; k < text.size(); ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) starts.push_back(k);
    starts.push_back(text.size());
    return starts;
}

}  // namespace

std::string ShortenedToFit(const std::string& text, const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) return text;
    const std::vector<size_t> starts = characterStarts(text);
    const size_t characters = starts.size() - 1;
    // Keeps `kept` characters: the first kept / 2, the last the rest.
    auto shortened = [&](size_t kept) {
        const size_t front = kept / 2, back = kept - front;
        return text.substr(0, starts[front]) + "..." + text.substr(starts[characters - back]);
    };
    size_t low = 0, high = characters;  // shortened(low) fits or low is 0; shortened(high) is text
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        if (fits(shortened(middle))) low = middle;
        else high = middle;
    }
    return shortened(low);
}
