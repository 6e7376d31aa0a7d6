// Colours and font of a text box: what the colour and font dialogs hand back and what a box
// carries.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// A colour in one integer, in the layout the colour dialog returns: red in the low byte, then
// green, then blue. A value with the high bit set names one of the system's own colours instead, by
// its index in the low byte, so the defaults follow the desktop's theme.
struct Color
{
    std::uint32_t value = 0;

    static constexpr std::uint32_t SystemFlag = 0x80000000u;
    static constexpr Color Rgb(int red, int green, int blue)
    {
        return Color{static_cast<std::uint32_t>((red & 0xFF) | ((green & 0xFF) << 8)
                                                | ((blue & 0xFF) << 16))};
    }
    static constexpr Color System(int index)
    {
        return Color{SystemFlag | static_cast<std::uint32_t>(index & 0xFF)};
    }
    static constexpr Color WindowBackground() { return System(5); }
    static constexpr Color WindowText() { return System(8); }
    static constexpr Color ApplicationWorkspace() { return System(12); }

    constexpr bool IsSystem() const { return (value & SystemFlag) != 0; }
    constexpr int SystemIndex() const { return static_cast<int>(value & 0xFF); }
    constexpr int Red() const { return static_cast<int>(value & 0xFF); }
    constexpr int Green() const { return static_cast<int>((value >> 8) & 0xFF); }
    constexpr int Blue() const { return static_cast<int>((value >> 16) & 0xFF); }
    friend constexpr bool operator==(Color, Color) = default;
};

struct FontRecord
{
    std::string Name = "Courier New";
    bool Bold = false;
    bool Italic = false;
    float Size = 9.75f;
    friend bool operator==(const FontRecord &, const FontRecord &) = default;
};

} // namespace core
