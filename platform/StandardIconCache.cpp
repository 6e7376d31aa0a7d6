// Icons are kept per layout direction and pixel ratio, the two things beside the option that
// the styles draw them by.
#include "platform/StandardIconCache.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform {

QIcon StandardIconCache::standardIcon(StandardPixmap icon,
                                      const QStyleOption *option,
                                      const QWidget *widget) const
{
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const qreal ratio = widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    const Key key{icon, QGuiApplication::layoutDirection(), ratio};
    const auto kept = m_icons.find(key);
    if (kept != m_icons.end())
        return kept->second;
    return m_icons.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first->second;
}

} // namespace platform
