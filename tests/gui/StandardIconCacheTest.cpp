// The style that keeps its standard icons: the same icons as the style under it, made once.
#include "platform/StandardIconCache.h"

#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

namespace {

QImage Drawn(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

TEST(StandardIconCacheTest, GivesTheBaseStylesIconsAndMakesEachOnce)
{
    platform::StandardIconCache cache;
    const std::unique_ptr<QStyle> base(QStyleFactory::create(cache.baseStyle()->name()));
    ASSERT_TRUE(base);
    for (const auto icon : {QStyle::SP_TitleBarCloseButton,
                            QStyle::SP_TitleBarMinButton,
                            QStyle::SP_TitleBarMaxButton,
                            QStyle::SP_TitleBarNormalButton,
                            QStyle::SP_TitleBarMenuButton}) {
        SCOPED_TRACE(icon);
        const QIcon first = cache.standardIcon(icon);
        EXPECT_EQ(Drawn(first), Drawn(base->standardIcon(icon)));
        EXPECT_EQ(cache.standardIcon(icon).cacheKey(), first.cacheKey());
    }
    // What an option asks for is drawn for it.
    QStyleOption option;
    EXPECT_EQ(Drawn(cache.standardIcon(QStyle::SP_ArrowBack, &option)),
              Drawn(base->standardIcon(QStyle::SP_ArrowBack, &option)));
}

} // namespace
