// The Windows programs a user runs, read from the files the Windows build wrote: every .exe in
// the build's top folder (the product and the tools; test programs live below it, in tests/).
// Each imports only DLLs that the system always takes from its own folder, and carries the
// application manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "patch/container.h"
#include "tests/windows-programs/pe_reader.h"
#include "tests/windows-programs/xml_elements.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so callers assert that the
// bytes are not empty or leave the refusal to readPe.
std::vector<uint8_t> load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The iterator does not descend, which keeps the programs in tests/ out of the list. Directory
// order is unspecified, so the sort makes the order of any failures repeatable.
std::vector<fs::path> programs() {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(SELFPATCH_WIN32_DIR)) {
        if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".exe")
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// EXPECT_TRUE and not ASSERT_TRUE, because gtest's fatal assertions need a function that returns
// void. After a refusal the caller still gets a PeContents, so the tests check for themselves that
// something was read.
PeContents contentsOf(const fs::path& program) {
    PeContents contents;
    std::string error;
    EXPECT_TRUE(readPe(load(program), contents, error)) << program << ": " << error;
    return contents;
}

const uint32_t RtManifest = 24;

// Compares the whole path, so "assembly/application" does not match
// "assembly/compatibility/application". No match and several matches both give nullptr. The result
// points into the vector, which must outlive it and not grow meanwhile.
const XmlElement* only(const std::vector<XmlElement>& elements, const std::string& path) {
    const XmlElement* found = nullptr;
    for (const XmlElement& e : elements) {
        if (e.path != path) continue;
        if (found != nullptr) return nullptr;
        found = &e;
    }
    return found;
}

// Returns a bracketed phrase in place of a missing value, so that an EXPECT_EQ on the result fails
// and shows the cause. It also accepts the nullptr that only() may return.
std::string attribute(const XmlElement* e, const char* name) {
    if (e == nullptr) return "(no such element, or more than one)";
    auto a = e->attributes.find(name);
    return a == e->attributes.end() ? "(no attribute)" : a->second;
}

}  // namespace

// The import and manifest tests loop over programs() and would pass with nothing checked if the
// folder held none; this one fails then. Further programs beside the four are allowed.
TEST(WindowsPrograms, AreTheProductAndTheTools) {
    std::set<std::string> names;
    for (const fs::path& p : programs()) names.insert(p.filename().string());
    for (const char* expected : {"selfpatch.exe", "mkselfpatch.exe", "ipsapply.exe", "xmrender.exe"})
        EXPECT_EQ(names.count(expected), 1u) << expected << " is missing from " << SELFPATCH_WIN32_DIR;
}

TEST(WindowsPrograms, ImportOnlyKnownDlls) {
    const std::set<std::string> known = {"kernel32.dll", "user32.dll", "gdi32.dll", "comdlg32.dll", "msvcrt.dll"};
    for (const fs::path& program : programs()) {
        std::vector<std::string> imports = contentsOf(program).imports;
        // An empty import list would pass the loop below unchecked, so one DLL that must be there
        // is looked for first.
        EXPECT_NE(std::find_if(imports.begin(), imports.end(),
                               [](const std::string& dll) { return lower(dll) == "kernel32.dll"; }),
                  imports.end())
            << program << ": the import directory was not read";
        for (const std::string& dll : imports)
            EXPECT_EQ(known.count(lower(dll)), 1u) << program << " imports " << dll;
    }
}

// The parsed checks follow the byte comparison because equality alone would also hold for a wrong
// manifest in the source tree. An ASSERT that fails ends the whole test, so later programs then go
// unchecked.
TEST(WindowsPrograms, CarryTheApplicationManifest) {
    const std::vector<uint8_t> source = load(fs::path(SELFPATCH_SOURCE_DIR) / "resources" / "program.manifest");
    ASSERT_FALSE(source.empty());
    for (const fs::path& program : programs()) {
        SCOPED_TRACE(program.string());
        std::vector<PeResource> manifests;
        // The range is a member of the temporary PeContents, which keeps the temporary alive for
        // the loop only; the matches are copied out for that reason.
        for (const PeResource& r : contentsOf(program).resources)
            if (r.type == RtManifest) manifests.push_back(r);
        ASSERT_EQ(manifests.size(), 1u) << "one manifest resource";
        EXPECT_EQ(manifests[0].id, 1u) << "the id the loader reads when it starts a program";
        EXPECT_EQ(manifests[0].data, source) << "the manifest of this source tree";

        const std::string xml(manifests[0].data.begin(), manifests[0].data.end());
        std::vector<XmlElement> elements;
        std::string error;
        ASSERT_TRUE(readXmlElements(xml, elements, error)) << error;

        const XmlElement* assembly = only(elements, "assembly");
        ASSERT_NE(assembly, nullptr);
        EXPECT_EQ(assembly->ns, "urn:schemas-microsoft-com:asm.v1");
        EXPECT_EQ(attribute(assembly, "manifestVersion"), "1.0");

        const XmlElement* level = only(elements, "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->ns, "urn:schemas-microsoft-com:asm.v3");
        EXPECT_EQ(attribute(level, "level"), "asInvoker");
        EXPECT_EQ(attribute(level, "uiAccess"), "false");

        // Comparing sets finds a missing system as well as an extra one. An entry without Id adds
        // "(no attribute)" and so fails too. The ids are lowered because GUIDs may be written in
        // either case.
        std::set<std::string> systems;
        for (const XmlElement& e : elements) {
            if (e.path != "assembly/compatibility/application/supportedOS") continue;
            EXPECT_EQ(e.ns, "urn:schemas-microsoft-com:compatibility.v1");
            systems.insert(lower(attribute(&e, "Id")));
        }
        const std::set<std::string> vistaTo11 = {
            "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
            "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
            "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
        };
        EXPECT_EQ(systems, vistaTo11);

        const XmlElement* longPaths = only(elements, "assembly/application/windowsSettings/longPathAware");
        ASSERT_NE(longPaths, nullptr);
        EXPECT_EQ(longPaths->ns, "http://schemas.microsoft.com/SMI/2016/WindowsSettings");
        EXPECT_EQ(longPaths->text, "true");
        const XmlElement* settings = only(elements, "assembly/application");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->ns, "urn:schemas-microsoft-com:asm.v3");

        // No side-by-side dependency, the version 6 common controls above all.
        for (const XmlElement& e : elements) EXPECT_EQ(e.path.find("dependency"), std::string::npos) << e.path;
    }
}

TEST(WindowsPrograms, TheStubStaysSmallAndCanCarryAPatch) {
    const std::vector<uint8_t> stub = load(fs::path(SELFPATCH_WIN32_DIR) / "selfpatch.exe");
    ASSERT_FALSE(stub.empty());
    EXPECT_LE(stub.size(), 320u * 1024);  // 327,680 bytes
    EXPECT_TRUE(patch::endsInFourZeros(stub.data(), stub.size()));
    EXPECT_EQ(patch::findMarker(stub.data(), stub.size()), -1);
}

// The reader refuses what is not well formed, so that a broken manifest cannot pass above.
TEST(XmlElements, RefusesDocumentsThatAreNotWellFormed) {
    // The first has b innermost when </a> comes, the second ends with a still open, the prefixed
    // name stops at its colon, and the empty document has no root.
    const char* bad[] = {
        "<a><b></a></b>",     "<a><b></b>",         "<a></a><a></a>",   "<a x=1/>",
        "<a x=\"1\" x=\"2\"/>", "text<a/>",          "<a><!-- open</a>", "</a>",
        "<p:a xmlns:p=\"u\"/>", "",
    };
    for (const char* xml : bad) {
        std::vector<XmlElement> elements;
        std::string error;
        EXPECT_FALSE(readXmlElements(xml, elements, error)) << xml;
    }
}

// elements[0] is a, as records come in the order of the opening tags. b has no xmlns and takes "u"
// from a, while c replaces it with "w".
TEST(XmlElements, GivesPathsNamespacesAttributesAndText) {
    std::vector<XmlElement> elements;
    std::string error;
    ASSERT_TRUE(readXmlElements("<?xml version='1.0'?>\n<a xmlns='u'><!-- c --><b k='v'/><c xmlns=\"w\">true</c></a>",
                                elements, error))
        << error;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1].path, "a/b");
    EXPECT_EQ(elements[1].ns, "u");
    EXPECT_EQ(elements[1].attributes.at("k"), "v");
    EXPECT_EQ(elements[2].path, "a/c");
    EXPECT_EQ(elements[2].ns, "w");
    EXPECT_EQ(elements[2].text, "true");
}
