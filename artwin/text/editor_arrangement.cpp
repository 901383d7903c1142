/*
 * Computes window rectangles by halving the screen height; the caller supplies all sizes, and
 * nothing here moves a window.
 */
#include "artwin/text/editor_arrangement.h"

namespace miruka {

ScreenRect ArticleInUpperHalf(const ScreenRect& article, int screenTop, int screenHeight)
{
    return ScreenRect{article.x, screenTop, article.width, screenHeight / 2};
}

EditorPlaces ArrangeWithEditor(const ScreenRect& article, int screenTop, int screenHeight, int leftover,
                               bool editorUp)
{
    // Integer division: an odd height leaves one pixel row unused.
    const int half = screenHeight / 2;
    EditorPlaces places;
    if (editorUp) {
        places.editor = ScreenRect{article.x, screenTop, article.width, half};
        places.article = ScreenRect{article.x, screenTop + half, article.width, half};
    } else {
        places.article = article;
        // With top 0, height 1000 and leftover 14 the editor starts at 486 and is 514 high, so it
        // still ends at 1000.
        places.editor = ScreenRect{article.x, screenTop + half - leftover, article.width, half + leftover};
    }
    return places;
}

ScreenRect ReplaceableBesideEditor(const ScreenRect& place, int editorWidth, int screenTop, int screenHeight,
                                   bool editorUp)
{
    const int half = screenHeight / 2;
    return ScreenRect{place.x, editorUp ? screenTop + half : screenTop, editorWidth, half};
}

}  // namespace miruka
