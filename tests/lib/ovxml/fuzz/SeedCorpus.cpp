// Writes the fuzzer's seed documents into the folder given: small ones of every construct, and deep, wide and
// long ones of the shapes outside files have (deep nesting, thousands of attributes, long runs of text pieces,
// a dataset file), each a few kilobytes, within the fuzzer's 8 KB input limit, so that runs stay fast. Nesting
// at and past the parsers' limit is too large for a fuzzer's input; the unit tests hold it.
#include <fstream>
#include <iostream>
#include <string>

namespace {

bool Save(const std::string &folder, const std::string &name, const std::string &content)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << content;
    return bool(out);
}

std::string Nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>\n";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

std::string Wide(int count)
{
    std::string s = "<w";
    for (int i = 0; i < count; ++i)
        s += " n" + std::to_string(i) + "=\"v&amp;" + std::to_string(i) + "\"";
    return s + " N5=\"later\" N7=\"\"/>";
}

std::string TextPieces(int pieces)
{
    std::string s = "<r>";
    for (int i = 0; i < pieces; ++i)
        s += i % 2 ? "<![CDATA[<c>]]>" : "a&lt;";
    return s + "<!--end--></r>";
}

std::string AttributeRows(int rows)
{
    std::string s = "<?xml version=\"1.0\"?>\n<rows>\n";
    for (int i = 0; i < rows; ++i) {
        s += "  <row";
        for (int a = 0; a < 10; ++a)
            s += " a" + std::to_string(a) + "=\"" + std::to_string(i * 10 + a) + "\"";
        s += "/>\n";
    }
    return s + "</rows>\n";
}

std::string DatasetFile(int records)
{
    std::string s = "<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n"
                    "    <TimeStamp>20240101T10:00:00</TimeStamp>\r\n  </parameters>\r\n<tables>\r\n  <Paddocks>\r\n";
    for (int i = 0; i < records; ++i)
        s += "    <record>\r\n      <PdkID>" + std::to_string(i) +
             "</PdkID>\r\n      <PdkName>North &amp; South &#937;</PdkName>\r\n"
             "      <Notes>Line 1\r\nLine 2 4\xB0&#10;</Notes>\r\n    </record>\r\n";
    return s + "  </Paddocks>\r\n</tables>\r\n</root>\r\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char *name;
        std::string content;
    } seeds[] = {
        {"small-declarations.xml",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\n"
         "<!DOCTYPE r PUBLIC \"p\" \"s\" [\n<!ELEMENT r ANY>\n<!ENTITY e \"v\">\n<!ENTITY % pe \"x\">\n"
         "<!ENTITY u SYSTEM \"u.bin\" NDATA gif>\n<!NOTATION gif SYSTEM \"viewer\">\n]>\n"
         "<r a=\"1\" b='2'><?pi data?x?><!-- c - d --><![CDATA[ <x> ]]>&lt;&amp;&#65;<e/></r>\n"},
        {"small-schema.xml", "<dbSchema Type=\"MSAccess\">\n  <Contents>\n    <Database Name=\"VEK\" "
                             "TimeStamp=\"20261216T12:00:00\" />\n  </Contents>\n  <Database Name=\"VEK\">\n"
                             "    <Tables><Definition Name=\"T\">\nID,L,0,1\nIndexes:\n</Definition></Tables>\n"
                             "  </Database>\n</dbSchema>\n"},
        {"small-broken.xml", "<a><b></a><c x=\"1></c"},
        {"deep-500.xml", Nested(500)},
        {"wide-200-attributes.xml", Wide(200)},
        {"text-300-pieces.xml", TextPieces(300)},
        {"attributes-10-per-element.xml", AttributeRows(25)},
        {"dataset-file.xml", DatasetFile(25)},
    };
    for (const auto &seed : seeds)
        if (!Save(folder, seed.name, seed.content)) {
            std::cerr << "cannot write " << folder << "/" << seed.name << "\n";
            return 1;
        }
    return 0;
}
