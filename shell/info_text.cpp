#include "shell/info_text.h"

#include "version.h"

std::string DefaultMemoText(const std::string& baseName, int64_t programSize) {
    std::string text = " The following executable patch was created by\r\n";
    text += " selfpatch version " SELFPATCH_VERSION "!\r\n";
    text += " Parameters:\r\n";
    // When this patch program was generated: a constant of the program, never computed.
    text += " Date of creation: 03/2/2017 7:5:4      \r\n";
    // "bites": the system's own text, spelling included.
    text += " The size of the patch: " + std::to_string(programSize) + " bites\r\n";
    text += " Name of patch: " + baseName + ".exe";
    return text;
}

std::string AboutText(const std::string& website, const std::string& forum) {
    std::string text = "The following executable patch was created by\r\n"
                       "selfpatch version " SELFPATCH_VERSION;
    // The empty line before the addresses goes with them.
    if (!website.empty() || !forum.empty()) text += "\r\n";
    if (!website.empty()) text += "\r\nWebsite: " + website;
    if (!forum.empty()) text += "\r\nForum: " + forum;
    return text;
}
