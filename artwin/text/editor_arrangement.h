#pragma once
// Where the article window and the response editor's window stand while the editor
// runs (settings EditorFormALine and EditorUpPosition): one above the other, each half
// the screen high and as wide as the article window, at the article window's x. Frame
// rectangles in screen pixels; the screen's top is `screenTop`.
namespace miruka {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct EditorPlaces {
    ScreenRect article;
    ScreenRect editor;
};

// The article window in the upper half, before an editor that goes below it starts.
ScreenRect ArticleInUpperHalf(const ScreenRect& article, int screenTop, int screenHeight);

// The two places once the editor's window is there. Editor above: the editor in the
// upper half, the article window in the lower one. Editor below: the article window
// stays in the upper half (where it was put), the editor takes the rest of the screen
// below it, the article window's `leftover` pixels (given up below its last whole row)
// included.
EditorPlaces ArrangeWithEditor(const ScreenRect& article, int screenTop, int screenHeight, int leftover,
                               bool editorUp);

// A replaceable article window opened while the editor stands arranged: the editor's
// width, half the screen high, in the half the editor leaves; x stays.
ScreenRect ReplaceableBesideEditor(const ScreenRect& place, int editorWidth, int screenTop, int screenHeight,
                                   bool editorUp);

}  // namespace miruka
