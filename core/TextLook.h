// How a text box shows its text: its colours and its font. They belong to the box, not to the
// text: the commands that change them take this interface, and those that edit take EditBuffer.
#pragma once

#include "core/DisplayAttributes.h"

#include <string>

namespace core {

class TextLook
{
public:
    virtual ~TextLook() = default;

    virtual Color BackColor() const = 0;
    virtual void SetBackColor(Color color) = 0;
    virtual Color ForeColor() const = 0;
    virtual void SetForeColor(Color color) = 0;
    virtual FontRecord Font() const = 0;
    // Each changes one field and keeps the others as they are.
    virtual void SetFontName(const std::string &name) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontItalic(bool italic) = 0;
    virtual void SetFontSize(float points) = 0;
};

} // namespace core
