// The font chooser offers the faces whose characters sit in fixed cells: the
// monospace faces and the dual-width Japanese gothics, never a proportional face.
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include "platform/font_chooser.h"

namespace miruka::testing {
namespace {

bool Installed(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

TEST(FontChooser, OffersFixedCellFacesOnly)
{
    // IPAGothic is installed by the set-up; the others are checked where present.
    ASSERT_TRUE(Installed(QStringLiteral("IPAGothic")));
    struct Case { const char* family; bool offered; };
    const Case kCases[] = {
        {"IPAGothic", true},          // dual width: half-width cells, full-width twice as wide
        {"DejaVu Sans Mono", true},   // monospace
        {"IPAPGothic", false},        // proportional gothic
        {"DejaVu Sans", false},
    };
    const QStringList offered = platform::FixedCellFamilies();
    for (const Case& c : kCases) {
        const QString family = QString::fromLatin1(c.family);
        if (!Installed(family))
            continue;
        EXPECT_EQ(offered.contains(family, Qt::CaseInsensitive), c.offered) << c.family;
    }
}

TEST(FontChooser, StartsFromTheStoredFaceAndReturnsWhatIsSelected)
{
    QFont stored(QStringLiteral("IPAGothic"));
    stored.setPointSize(11);
    platform::FontChooser chooser(stored);
    EXPECT_EQ(QFontInfo(chooser.SelectedFont()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(chooser.SelectedFont().pointSize(), 11);

    EXPECT_FALSE(chooser.Select(QStringLiteral("No Such Face"), QString(), 12));
    if (Installed(QStringLiteral("IPAPGothic")))
        EXPECT_FALSE(chooser.Select(QStringLiteral("IPAPGothic"), QString(), 12));
    if (Installed(QStringLiteral("DejaVu Sans Mono"))) {
        ASSERT_TRUE(chooser.Select(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Bold"), 13));
        const QFont chosen = chooser.SelectedFont();
        EXPECT_EQ(chosen.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(chosen.pointSize(), 13);
        EXPECT_TRUE(chosen.bold());
    }
}

}  // namespace
}  // namespace miruka::testing
