// The toolbar's tag table and the insertion shared by every button.
#include "core/TagSnippets.h"

#include <array>
#include <string>

namespace core {

namespace {

// Holds the toolbar's buttons as constant data and turns a click on one into a single assignment
// of the selection. A button's behaviour comes from its row: InsertTagSnippet reads just Opening,
// Closing and KeepsSelection, while the name, caption and place are there for whoever builds the
// toolbar. A new button therefore needs a new row and a larger array size, but no new insertion
// code.
constexpr std::array<TagSnippet, 18> kSnippets = {{
    {"cmdHTML", "<HTML>", "<HTML>", "</HTML>", true, 0, 0, 1215},
    {"cmdBODY", "<BODY>", "<BODY>", "</BODY>", true, 0, 240, 1215},
    {"cmdFONT", "<FONT>", "<FONT SIZE=0 COLOR=\"\" FACE=\"\">", "</FONT>", true, 1200, 0, 1215},
    {"cmdHEAD", "<HEAD>", "<HEAD>", "</HEAD>", true, 1200, 240, 1215},
    {"cmdTITLE", "<TITLE>", "<TITLE>", "</TITLE>", true, 2400, 0, 1215},
    {"cmdCENTER", "<CENTER>", "<CENTER>", "</CENTER>", true, 2400, 240, 1215},
    {"cmdH1", "<H1>", "<H1>", "</H1>", true, 3720, 0, 615},
    {"cmdH2", "<H2>", "<H2>", "</H2>", true, 3720, 240, 615},
    {"cmdH3", "<H3>", "<H3>", "</H3>", true, 4320, 0, 615},
    {"cmdH4", "<H4>", "<H4>", "</H4>", true, 4320, 240, 615},
    {"cmdU", "<U>", "<U>", "</U>", true, 5040, 0, 615},
    {"cmdB", "<B>", "<B>", "</B>", true, 5040, 240, 615},
    {"cmdI", "<I>", "<I>", "</I>", true, 5640, 0, 615},
    {"cmdP", "<P>", "<P>", "</P>", true, 5640, 240, 615},
    {"cmdUL", "<UL> </UL>", "<UL>", "</UL>", true, 6480, 0, 1095},
    {"cmdLI", "<LI>", "<LI>", "", true, 6600, 240, 855},
    {"cmdLINK", "Link", "<A HREF=\"\">", "</A>", true, 8040, 0, 1095},
    {"cmdImage", "Image", "<IMG SRC=\"\" BORDER=0>", "", false, 8040, 240, 1095},
}};

} // namespace

std::span<const TagSnippet> TagSnippets()
{
    // The span points into the constant table, so it stays valid for the whole run and the caller
    // owns nothing.
    return kSnippets;
}

void InsertTagSnippet(const TagSnippet &snippet,
                      int openWindowCount,
                      EditBuffer *activeDocument,
                      Focusable *activeView)
{
    if (openWindowCount < 2 || activeDocument == nullptr)
        return;
    std::string inserted(snippet.Opening);
    // The selected text has to be read before SetSelText replaces it. With "abc" selected, cmdB
    // gives 3 + 3 + 4 = 10 characters; cmdImage does not keep the selection, so "abc" is dropped.
    if (snippet.KeepsSelection && activeDocument->SelLength() != 0)
        inserted += activeDocument->SelText();
    inserted += snippet.Closing;
    activeDocument->SetSelText(inserted);
    if (activeView != nullptr)
        activeView->SetFocus();
}

} // namespace core
