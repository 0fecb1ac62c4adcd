// Shortening a text to fit a control by taking characters out of its middle. Portable.
#pragma once
#include <string>
#include <vector>

// Where each character of the UTF-8 text starts, and its end.
std::vector<size_t> CharacterStarts(const std::string& text);

// Returns `text` (UTF-8) itself when fits(text) holds; otherwise the longest text made of its
// start, "..." and its end that `fits` accepts, keeping as many characters of the end as of the
// start or one more (a file name's end holds its extension). Never splits a character. Returns
// the bare "..." when nothing longer fits.
template <class Fits>
std::string ShortenedToFit(const std::string& text, Fits fits) {
    if (fits(text)) return text;
    const std::vector<size_t> starts = CharacterStarts(text);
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
