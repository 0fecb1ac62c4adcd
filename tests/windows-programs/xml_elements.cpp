/*
 * Walks an XML string once from front to back and appends one record for each opening tag, in
 * document order. The main loop looks at the characters at the current position and hands over to
 * the step for text, a closing tag or an opening tag, which moves the position on or records an
 * error that ends the walk. A stack of the open elements ties the steps together: it gives a new
 * element its path and inherited namespace, receives text, and shows whether the tags nest.
 */
#include "tests/windows-programs/xml_elements.h"

#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The test for zero is needed because strchr also finds the terminator of its string. A colon is
// no name character, so a prefixed name breaks off there and is refused.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && std::strchr("_-.", c));
}

class Reader {
public:
    explicit Reader(const std::string& xml) : xml_(xml) {}

    // Other markup that begins with "<!", such as a DOCTYPE, reaches openingTag and is refused
    // there for want of a name.
    bool read(std::vector<XmlElement>& elements) {
        while (at_ < xml_.size()) {
            if (xml_[at_] != '<') {
                if (!text(elements)) return false;
            } else if (starts("<?")) {
                if (!skipPast("?>")) return fail("an unterminated declaration");
            } else if (starts("<!--")) {
                if (!skipPast("-->")) return fail("an unterminated comment");
            } else if (starts("</")) {
                if (!closingTag()) return false;
            } else if (!openingTag(elements)) {
                return false;
            }
        }
        if (!open_.empty()) return fail("<" + open_.back().tag + "> is never closed");
        if (roots_ != 1) return fail("no root element");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // Holds an index and not a pointer, since the vector of elements may move its records when it
    // grows.
    struct Open {
        std::string tag;
        size_t element;
    };

    bool starts(const char* s) const { return xml_.compare(at_, std::strlen(s), s) == 0; }
    bool skipPast(const char* s) {
        size_t end = xml_.find(s, at_);
        if (end == std::string::npos) return false;
        at_ = end + std::strlen(s);
        return true;
    }
    void skipSpace() {
        while (at_ < xml_.size() && isSpace(xml_[at_])) ++at_;
    }
    bool name(std::string& out) {
        size_t start = at_;
        while (at_ < xml_.size() && isNameChar(xml_[at_])) ++at_;
        out = xml_.substr(start, at_ - start);
        return !out.empty();
    }
    bool fail(const std::string& why) {
        error_ = why + " at byte " + std::to_string(at_);
        return false;
    }

    // Text comes in pieces around child elements: "<a>x<b/>y</a>" gives a the text "xy". Without a
    // further '<', find returns npos and the minimum takes the rest of the input. Outside the root
    // only white space passes.
    bool text(std::vector<XmlElement>& elements) {
        size_t end = std::min(xml_.find('<', at_), xml_.size());
        std::string text = xml_.substr(at_, end - at_);
        at_ = end;
        if (!open_.empty()) {
            elements[open_.back().element].text += text;
            return true;
        }
        return text.find_first_not_of(" \t\r\n") == std::string::npos || fail("text outside the root element");
    }

    bool closingTag() {
        at_ += 2;
        std::string tag;
        if (!name(tag)) return fail("a closing tag without a name");
        skipSpace();
        if (!starts(">")) return fail("an unterminated closing tag");
        ++at_;
        if (open_.empty() || open_.back().tag != tag) return fail("</" + tag + "> closes nothing open");
        open_.pop_back();
        return true;
    }

    bool openingTag(std::vector<XmlElement>& elements) {
        ++at_;
        std::string tag;
        if (!name(tag)) return fail("a tag without a name");
        // Refuses what the name stopped at, unless the tag ends or attributes can follow; the end
        // of the input is refused here too.
        if (!starts("/") && !starts(">") && !(at_ < xml_.size() && isSpace(xml_[at_])))
            return fail("a bad character in <" + tag + ">");
        XmlElement element;
        if (open_.empty()) {
            if (roots_++ != 0) return fail("a second root element");
            element.path = tag;
        } else {
            const XmlElement& parent = elements[open_.back().element];
            element.path = parent.path + "/" + tag;
            element.ns = parent.ns;
        }
        for (;;) {
            skipSpace();
            if (starts("/>") || starts(">")) break;
            if (at_ >= xml_.size()) return fail("an unterminated tag");
            std::string attribute;
            if (!name(attribute)) return fail("a bad attribute name");
            skipSpace();
            if (!starts("=")) return fail("attribute " + attribute + " without a value");
            ++at_;
            skipSpace();
            if (!starts("\"") && !starts("'")) return fail("attribute " + attribute + " unquoted");
            // Searches for the same quote that opened the value, so the other kind may stand
            // inside it.
            size_t end = xml_.find(xml_[at_], at_ + 1);
            if (end == std::string::npos) return fail("attribute " + attribute + " unterminated");
            if (!element.attributes.emplace(attribute, xml_.substr(at_ + 1, end - at_ - 1)).second)
                return fail("attribute " + attribute + " given twice");
            at_ = end + 1;
        }
        // Looked up after the loop, as xmlns may stand anywhere among the attributes; it replaces
        // the namespace taken from the parent.
        auto ns = element.attributes.find("xmlns");
        if (ns != element.attributes.end()) element.ns = ns->second;
        elements.push_back(element);
        if (starts("/>")) {
            at_ += 2;
        } else {
            ++at_;
            open_.push_back({tag, elements.size() - 1});
        }
        return true;
    }

    const std::string& xml_;
    size_t at_ = 0;
    size_t roots_ = 0;
    std::vector<Open> open_;
    std::string error_;
};

}  // namespace

// On failure the elements read before the error stay in the vector; error is written only then.
bool readXmlElements(const std::string& xml, std::vector<XmlElement>& elements, std::string& error) {
    Reader reader(xml);
    if (reader.read(elements)) return true;
    error = reader.error();
    return false;
}
