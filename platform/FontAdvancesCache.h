// The measured fonts that text boxes share. Measuring a font asks it for all 256 glyphs, which
// costs more than making the rest of an empty box: a batch of windows opened together, all in the
// same font, measures it once. A table lives as long as a box shows its font.
#pragma once

#include "platform/FontAdvances.h"

#include <QFont>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class FontAdvancesCache final
{
public:
    // The table of an equal font that a box still holds, or a new measurement.
    std::shared_ptr<const FontAdvances> Measure(const QFont &font);

private:
    std::vector<std::pair<QFont, std::weak_ptr<const FontAdvances>>> m_tables;
};

} // namespace platform
