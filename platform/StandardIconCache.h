// The application's style, with each standard icon made once. Every document window's frame
// asks the style for its title-bar and menu icons as it is made, and the default style reads
// them from image files each time it is asked.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <map>
#include <tuple>

namespace platform {

class StandardIconCache final : public QProxyStyle
{
public:
    // Over the platform's default style.
    StandardIconCache() = default;

    // Only icons asked for without a style option are kept: an option may change the drawing.
    QIcon standardIcon(StandardPixmap icon,
                       const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    using Key = std::tuple<StandardPixmap, Qt::LayoutDirection, qreal>;
    mutable std::map<Key, QIcon> m_icons;
};

} // namespace platform
