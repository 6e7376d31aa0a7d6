// Few fonts are in use at once, so a list searched from its start is enough; tables no box
// holds any more are dropped as new ones come.
#include "platform/FontAdvancesCache.h"

#include <algorithm>

namespace platform {

std::shared_ptr<const FontAdvances> FontAdvancesCache::Measure(const QFont &font)
{
    std::erase_if(m_tables, [](const auto &entry) { return entry.second.expired(); });
    for (const auto &[measured, table] : m_tables) {
        if (measured == font) {
            if (std::shared_ptr<const FontAdvances> shared = table.lock())
                return shared;
        }
    }
    auto table = std::make_shared<const FontAdvances>(MeasureFont(font));
    m_tables.emplace_back(font, table);
    return table;
}

} // namespace platform
