// Shortening a text to fit a control by taking characters out of its middle. Portable.
#pragma once
#include <functional>
#include <string>

// `text` (UTF-8) itself when `fits` accepts it; otherwise the longest text made of its start,
// "..." and its end that `fits` accepts, keeping as many characters of the end as of the start
// or one more (a file name's end holds its extension). Never splits a character. The bare "..."
// when nothing longer fits.
std::string ShortenedToFit(const std::string& text, const std::function<bool(const std::string&)>& fits);
